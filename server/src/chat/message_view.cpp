/*
 * Builds what one viewer gets to see of a stored message: a JSON record and a one-line preview. In
 * the NORMAL state both use the message's own content; in other states noticeText replaces it,
 * worded by whether the viewer did the recall or removal. Body fields for the preview are read
 * leniently, so a missing or mistyped one shortens the text instead of throwing.
 */
#include "chat/message_view.h"

#include <fmt/format.h>

namespace lumivale::server {

namespace {

// Call only when the state is not NORMAL: whatever is not RECALLED gets the removal wording.
std::string noticeText(const StoredMessage& message, std::int64_t viewerId) {
    if (message.state == MessageState::RECALLED)
        return message.fromUid == viewerId ? "我撤回了一条消息"
                                           : fmt::format("\"{}\"撤回了一条消息", message.fromNick);
    // The deleter is named, not the sender: the sender did nothing.
    return message.deletedBy == viewerId ? "我删除了一条消息"
                                         : fmt::format("\"{}\"删除了一条成员消息", message.deleterNick);
}

std::string bodyText(const nlohmann::json& body, const char* field) {
    if (body.is_object() && body.contains(field) && body[field].is_string())
        return body[field].get<std::string>();
    return {};
}

std::int64_t bodyNumber(const nlohmann::json& body, const char* field) {
    if (body.is_object() && body.contains(field) && body[field].is_number_integer())
        return body[field].get<std::int64_t>();
    return 0;
}

} // namespace

// 0 or less gives no label, 45 gives 45", 60 gives 1'0" and 125 gives 2'5"; seconds are not
// padded, and minutes run past 59 as there is no hour part.
std::string durationLabel(std::int64_t seconds) {
    if (seconds <= 0)
        return {};
    if (seconds < 60)
        return fmt::format("{}\"", seconds);
    return fmt::format("{}'{}\"", seconds / 60, seconds % 60);
}

nlohmann::json messageRecord(const StoredMessage& message, std::int64_t viewerId, nlohmann::json reactions) {
    nlohmann::json inner{{"id", message.id},
                         {"roomId", message.roomId},
                         {"sendTime", message.sendTime},
                         {"reactions", std::move(reactions)}};
    if (message.state == MessageState::NORMAL) {
        inner["type"] = message.type;
        inner["content"] = message.content;
        if (!message.body.is_null())
            inner["body"] = message.body;
    } else {
        // A recalled or removed message goes out under its own type with the notice; the original
        // content and body are left out, while id, reactions and clientId stay.
        inner["type"] = static_cast<int>(message.state == MessageState::RECALLED ? MessageType::RECALL
                                                                                 : MessageType::DELETE);
        inner["content"] = noticeText(message, viewerId);
    }
    nlohmann::json record{{"fromUser",
                           {{"userId", std::to_string(message.fromUid)},
                            {"nickName", message.fromNick},
                            {"avatar", message.fromAvatar},
                            {"gender", message.fromGender}}},
                          {"message", std::move(inner)}};
    if (message.clientId)
        record["clientId"] = *message.clientId;
    return record;
}

std::string messagePreview(const StoredMessage& message, std::int64_t viewerId) {
    if (message.state != MessageState::NORMAL)
        return noticeText(message, viewerId);
    const auto& body = message.body;
    // A type without a case, including a number that is no MessageType, falls to default and shows
    // its content.
    switch (static_cast<MessageType>(message.type)) {
    case MessageType::SOUND:
        return "[语音] " + durationLabel(bodyNumber(body, "second"));
    case MessageType::IMG:
        return "[图片] " + message.content;
    case MessageType::FILE:
        return "[文件] " + bodyText(body, "fileName") + " " + message.content;
    case MessageType::VIDEO:
        return "[视频] " + message.content;
    case MessageType::RTC: {
        const auto label = bodyText(body, "typeText");
        return "[" + (label.empty() ? std::string("通讯聊天") : label) + "] " + message.content;
    }
    default:
        return message.content;
    }
}

} // namespace lumivale::server
