/*
 * Turns the JSON of a message to be sent into a SendForm, throwing a parameter error at the first
 * field that breaks a rule. sendForm settles room, type, content and client id, then hands the
 * body to typeBody, which copies the fields of that one type into form.body and drops the rest.
 * Object keys, mentions, robots and the reply target are gathered on the form without being looked
 * up. The remaining functions count UTF-8 characters, read ids from paths and pick URLs out of
 * text.
 */
#include "chat/message_rules.h"

#include "http/api_error.h"
#include "http/json_object.h"
#include "res/system_constants.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>

namespace lumivale::server::message_rules {

namespace {

constexpr std::size_t kMaxClientIdLength = 64;
constexpr std::size_t kMaxFileNameLength = 255;
constexpr std::size_t kMaxKeyLength = 512;
constexpr std::size_t kMaxMentions = 100;
constexpr std::size_t kMaxImages = 9;
constexpr std::size_t kMaxRobots = 10;
constexpr std::int64_t kMaxDimension = 100000;
constexpr std::int64_t kMaxSeconds = 24 * 3600;
// Types without a length of their own (voice captions) get the text's.
constexpr std::size_t kFallbackLength = 2048;

// The forms a client may send; notices, calls and AI answers are made by the service.
constexpr std::array kSendable{MessageType::TEXT,        MessageType::IMG,   MessageType::FILE,
                               MessageType::SOUND,       MessageType::VIDEO, MessageType::AI_CHAT,
                               MessageType::GROUP_NOTICE};

// Takes an id as a JSON integer or as a string that is a decimal number from end to end: "42"
// gives 42, while "42a", " 42", "" and 4.0 give nothing. The sign is not checked, so callers must
// refuse zero and negatives. That test also catches an unsigned integer above the int64 range,
// which turns negative in get.
std::optional<std::int64_t> asId(const nlohmann::json& value) {
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        std::int64_t id = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty())
            return id;
    }
    return std::nullopt;
}

// A missing key and an explicit null are the same error. `name` is the key looked up and `shown`
// the path put into the error; they differ for nested fields. contains must come first, since
// operator[] on a const object requires the key to exist.
std::int64_t idField(const nlohmann::json& object, const std::string& name, const std::string& shown) {
    if (!object.contains(name) || object[name].is_null())
        throw paramError(fmt::format("缺少参数 {}", shown));
    const auto id = asId(object[name]);
    if (!id || *id <= 0)
        throw paramError(fmt::format("参数 {}：应为正整数 ID", shown));
    return *id;
}

// An optional field that is absent or null comes back as 0, so the caller cannot tell it from a 0
// that was sent.
std::int64_t number(const nlohmann::json& body, const std::string& name, std::int64_t max, bool required) {
    if (!body.contains(name) || body[name].is_null()) {
        if (required)
            throw paramError(fmt::format("缺少参数 body.{}", name));
        return 0;
    }
    const auto& value = body[name];
    // The integer test must run before get, which throws nlohmann's own error for a string or
    // list. 3.0 is refused too, because it parses as a float.
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > max)
        throw paramError(fmt::format("参数 body.{}：应为 0 到 {} 的整数", name, max));
    return value.get<std::int64_t>();
}

std::string text(const nlohmann::json& body, const std::string& name, std::size_t maxLength, bool required) {
    if (!body.contains(name) || body[name].is_null()) {
        if (required)
            throw paramError(fmt::format("缺少参数 body.{}", name));
        return {};
    }
    if (!body[name].is_string())
        throw paramError(fmt::format("参数 body.{}：应为字符串", name));
    auto value = body[name].get<std::string>();
    if (required && value.empty())
        throw paramError(fmt::format("参数 body.{}：不能为空", name));
    if (characters(value) > maxLength)
        throw paramError(fmt::format("参数 body.{}：不能超过 {} 个字符", name, maxLength));
    return value;
}

std::uint64_t uploadLimit(std::string_view kind) {
    const auto* info = SystemConstants::findUploadKind(kind);
    return info ? info->fileSize : 0;
}

// An object key the sender must have uploaded; its size is taken from the store, not the form.
std::string objectKey(SendForm& form, const nlohmann::json& body, const std::string& name,
                      std::string_view kind, bool required = true) {
    const auto key = text(body, name, kMaxKeyLength, required);
    // An optional key left out stays an empty string and adds no reference, so there is nothing to
    // look up for it later. A required one cannot be empty here, because text has already thrown.
    if (!key.empty())
        form.objects.push_back({"body." + name, key, uploadLimit(kind)});
    return key;
}

void replyTarget(SendForm& form, const nlohmann::json& body) {
    if (body.contains("replyMsgId") && !body["replyMsgId"].is_null())
        form.replyMsgId = idField(body, "replyMsgId", "body.replyMsgId");
}

void mentionList(SendForm& form, const nlohmann::json& body) {
    if (!body.contains("mentionList") || body["mentionList"].is_null())
        return;
    const auto& list = body["mentionList"];
    if (!list.is_array() || list.size() > kMaxMentions)
        throw paramError(fmt::format("参数 body.mentionList：应为至多 {} 项的列表", kMaxMentions));
    for (const auto& entry : list) {
        if (!entry.is_object())
            throw paramError("参数 body.mentionList：每一项应含 uid 和 displayName");
        const auto uid = idField(entry, "uid", "body.mentionList[].uid");
        const auto name = text(entry, "displayName", 64, true);
        form.mentions.emplace_back(uid, name);
    }
}

// Expects form.type and form.content to be set. Each type that kSendable lets through has its own
// case, so a type added there needs one here too, or default would accept it with an empty body.
void typeBody(SendForm& form, const nlohmann::json& body) {
    auto& out = form.body;
    switch (form.type) {
    case MessageType::TEXT:
        if (characters(form.content) == 0 || form.content.find_first_not_of(" \t\r\n") == std::string::npos)
            throw paramError("参数 content：消息内容不能为空");
        mentionList(form, body);
        replyTarget(form, body);
        break;
    case MessageType::IMG:
        out["url"] = objectKey(form, body, "url", "image");
        out["width"] = number(body, "width", kMaxDimension, false);
        out["height"] = number(body, "height", kMaxDimension, false);
        out["size"] = number(body, "size", static_cast<std::int64_t>(uploadLimit("image")), false);
        replyTarget(form, body);
        break;
    case MessageType::FILE:
        out["url"] = objectKey(form, body, "url", "file");
        out["fileName"] = text(body, "fileName", kMaxFileNameLength, true);
        out["size"] = number(body, "size", static_cast<std::int64_t>(uploadLimit("file")), false);
        if (const auto mime = text(body, "mimeType", 255, false); !mime.empty())
            out["mimeType"] = mime;
        break;
    case MessageType::SOUND:
        out["url"] = objectKey(form, body, "url", "audio");
        out["second"] = number(body, "second", kMaxSeconds, true);
        out["translation"] = text(body, "translation", kFallbackLength, false);
        break;
    case MessageType::VIDEO:
        out["url"] = objectKey(form, body, "url", "video");
        out["size"] = number(body, "size", static_cast<std::int64_t>(uploadLimit("video")), false);
        out["duration"] = number(body, "duration", kMaxSeconds, false);
        out["thumbUrl"] = objectKey(form, body, "thumbUrl", "image", false);
        out["thumbSize"] = number(body, "thumbSize", static_cast<std::int64_t>(uploadLimit("image")), false);
        out["thumbWidth"] = number(body, "thumbWidth", kMaxDimension, false);
        out["thumbHeight"] = number(body, "thumbHeight", kMaxDimension, false);
        break;
    case MessageType::AI_CHAT: {
        if (!body.contains("userIds") || !body["userIds"].is_array() || body["userIds"].empty() ||
            body["userIds"].size() > kMaxRobots)
            throw paramError(fmt::format("参数 body.userIds：应为 1 到 {} 个机器人 ID 的列表", kMaxRobots));
        for (const auto& id : body["userIds"]) {
            const auto robot = asId(id);
            if (!robot || *robot <= 0)
                throw paramError("参数 body.userIds：每一项应为机器人 ID");
            // Keeps the first of each robot in the order sent: [7, "7", 9] gives 7, 9. The size
            // limit above counts the list before repeats are dropped.
            if (std::find(form.robotIds.begin(), form.robotIds.end(), *robot) == form.robotIds.end())
                form.robotIds.push_back(*robot);
        }
        // Left out, the code is 1. An explicit null differs: number turns it into 0, and the check
        // below refuses it.
        const auto code = body.contains("businessCode") ? number(body, "businessCode", 3, false) : 1;
        if (code < 1)
            throw paramError("参数 body.businessCode：应为 1、2 或 3");
        out["businessCode"] = code;
        break;
    }
    case MessageType::GROUP_NOTICE: {
        out["noticeAll"] = number(body, "noticeAll", 1, false);
        // An array from the start, so imgList is stored as an empty list, not null, when no images
        // are sent.
        auto images = nlohmann::json::array();
        if (body.contains("imgList") && !body["imgList"].is_null()) {
            const auto& list = body["imgList"];
            if (!list.is_array() || list.size() > kMaxImages)
                throw paramError(fmt::format("参数 body.imgList：应为至多 {} 个图片的列表", kMaxImages));
            for (const auto& key : list) {
                if (!key.is_string() || key.get<std::string>().empty() ||
                    key.get<std::string>().size() > kMaxKeyLength)
                    throw paramError("参数 body.imgList：每一项应为图片的对象键");
                form.objects.push_back({"body.imgList", key.get<std::string>(), uploadLimit("image")});
                images.push_back(key);
            }
        }
        out["imgList"] = std::move(images);
        replyTarget(form, body);
        break;
    }
    default:
        break;
    }
}

} // namespace

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which leaves one per code
// point. "你a" is E4 BD A0 61: BD and A0 are skipped, giving 2.
std::size_t characters(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::int64_t pathId(const std::string& name, const std::string& value) {
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), id);
    // The end test refuses trailing characters, as in "12x"; empty input and numbers beyond int64
    // come back as an error from from_chars.
    if (error != std::errc() || end != value.data() + value.size() || id <= 0)
        throw paramError(fmt::format("参数 {}：应为正整数 ID", name));
    return id;
}

// The type must be settled before content and body, because it picks both the length limit and the
// body rules.
SendForm sendForm(const std::string& requestBody) {
    const auto parsed = JsonObject::parse(requestBody);
    const auto& request = parsed.value();
    SendForm form;
    form.roomId = idField(request, "roomId", "roomId");

    if (!request.contains("msgType") || !request["msgType"].is_number_integer())
        throw paramError("参数 msgType：应为消息类型");
    // Compared as int64 rather than cast to MessageType, so a number too large for the enum cannot
    // be cut down to a valid type.
    const auto type = request["msgType"].get<std::int64_t>();
    const auto* sendable = std::find_if(kSendable.begin(), kSendable.end(), [type](MessageType t) {
        return static_cast<std::int64_t>(t) == type;
    });
    if (sendable == kSendable.end())
        throw paramError(fmt::format("参数 msgType：不支持发送类型 {}", type));
    form.type = *sendable;

    if (request.contains("content") && !request["content"].is_null()) {
        if (!request["content"].is_string())
            throw paramError("参数 content：应为字符串");
        form.content = request["content"].get<std::string>();
    }
    const auto maxLength = SystemConstants::maxMessageLength(form.type).value_or(kFallbackLength);
    if (characters(form.content) > maxLength)
        throw paramError(fmt::format("参数 content：消息长度不能超过{}字！", maxLength));

    if (request.contains("clientId") && !request["clientId"].is_null()) {
        if (!request["clientId"].is_string() || request["clientId"].get<std::string>().empty() ||
            request["clientId"].get<std::string>().size() > kMaxClientIdLength)
            throw paramError(fmt::format("参数 clientId：应为 1 到 {} 个字符", kMaxClientIdLength));
        form.clientId = request["clientId"].get<std::string>();
    }

    // A body left out or null becomes an empty object, so typeBody can name the missing field:
    // TEXT passes without a body, IMG fails on body.url.
    nlohmann::json body = nlohmann::json::object();
    if (request.contains("body") && !request["body"].is_null()) {
        if (!request["body"].is_object())
            throw paramError("参数 body：应为对象");
        body = request["body"];
    }
    typeBody(form, body);
    return form;
}

std::vector<std::string> findUrls(const std::string& text) {
    static constexpr std::array<std::string_view, 3> kStarts{"https://", "http://", "www."};
    const auto lower = [&](std::size_t at, std::string_view prefix) {
        if (at + prefix.size() > text.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i])
                return false;
        return true;
    };
    const auto urlChar = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte < 0x7F && c != '<' && c != '>' && c != '"' && c != '\'' && c != '`';
    };
    std::vector<std::string> urls;
    std::size_t at = 0;
    while (at < text.size()) {
        const bool boundary = at == 0 || !urlChar(text[at - 1]);
        const auto* start = boundary
                                ? std::find_if(kStarts.begin(), kStarts.end(),
                                               [&](std::string_view prefix) { return lower(at, prefix); })
                                : kStarts.end();
        if (start == kStarts.end()) {
            ++at;
            continue;
        }
        auto end = at;
        while (end < text.size() && urlChar(text[end]))
            ++end;
        while (end > at && std::string_view(".,;:!?)]}").find(text[end - 1]) != std::string_view::npos)
            --end;
        if (end > at + start->size()) {
            auto url = text.substr(at, end - at);
            if (std::find(urls.begin(), urls.end(), url) == urls.end())
                urls.push_back(std::move(url));
        }
        at = std::max(end, at + 1);
    }
    return urls;
}

} // namespace lumivale::server::message_rules
