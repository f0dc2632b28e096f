/*
 * Gives developers and tests three shortcuts into the running services: reading messages from the
 * outbox, pushing a frame to chosen users, and storing a chat message from a chosen member. Each
 * handler checks its input first and throws a paramError before it touches the hub or the chat.
 * The inserted message goes through publishMessage, with a callback that adds the membership
 * check. None of the handlers asks for a session; the sender and the receivers come from the
 * request itself.
 */
#include "dev/dev_routes.h"

#include "chat/message_publisher.h"
#include "http/api_error.h"
#include "http/envelope.h"
#include "util/time_text.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace lumivale::server {

namespace {

// 256 KiB, or 262,144 bytes. Only the push route is given this limit.
constexpr std::size_t kPushBodyLimit = 256 * 1024;

Response outbox(const DevOutbox& box, const Request& request) {
    const auto to = request.query("to").value_or("");
    if (to.empty())
        throw paramError("缺少参数 to");
    // Starts as an array so that an empty result is answered as [] and not as null.
    auto list = nlohmann::json::array();
    for (const auto& message : box.sentTo(to))
        list.push_back({{"to", message.address},
                        {"type", static_cast<int>(message.channel)},
                        {"purpose", message.purpose},
                        {"code", message.code},
                        {"sentTime", timeText(message.sentAt)}});
    return success(std::move(list));
}

// Body: `userIds` (ids as numbers or strings), `type` (the push kind) and `data` (its payload).
Response push(PushHub& hub, const Request& request) {
    // Depth-limited: a deeply nested body cannot exhaust the stack.
    const auto parsed = request.jsonBody();
    // A const JSON object must not be read with [] at a key it lacks, so contains comes before
    // each such read below.
    const auto& body = parsed.value();
    if (!body.is_object() || !body.contains("userIds") || !body["userIds"].is_array())
        throw paramError("参数 userIds 应为用户 ID 的列表");
    if (!body.contains("type") || !body["type"].is_number_integer())
        throw paramError("参数 type 应为整数");
    // The ids are gathered before anything is sent, so one bad entry refuses the whole push and
    // nobody receives it.
    std::vector<std::int64_t> users;
    for (const auto& id : body["userIds"]) {
        // Text ids must be digits only, which excludes the signs and spaces that stoll would
        // accept. At most 18 digits keeps the value below 10^18, so stoll cannot overflow.
        if (id.is_number_integer())
            users.push_back(id.get<std::int64_t>());
        else if (id.is_string() && !id.get<std::string>().empty() &&
                 id.get<std::string>().find_first_not_of("0123456789") == std::string::npos &&
                 id.get<std::string>().size() < 19)
            users.push_back(std::stoll(id.get<std::string>()));
        else
            throw paramError("参数 userIds 的每一项应为用户 ID");
    }
    // Without `data` the payload is JSON null.
    hub.sendToUsers(users, static_cast<PushType>(body["type"].get<int>()),
                    body.value("data", nlohmann::json()));
    return success();
}

// A message of any type and body from any member, stored and pushed like a sent one, for tests.
// Body: `roomId`, `fromUid`, `type`, optional `content`, `body` (any JSON object) and `clientId`.
Response insertMessage(ChatServices& chat, const Request& request) {
    const auto parsed = JsonObject::parse(request.body());
    const auto& form = parsed.value();
    // Reads a required integer; an absent field and one of another type get the same error, which
    // names the field.
    const auto integer = [&](const char* field) {
        if (!form.contains(field) || !form[field].is_number_integer())
            throw paramError(fmt::format("参数 {} 应为整数", field));
        return form[field].get<std::int64_t>();
    };
    NewMessage message;
    message.roomId = integer("roomId");
    message.fromUid = integer("fromUid");
    message.type = static_cast<int>(integer("type"));
    // A `content` that is not a string is ignored, as is such a `clientId`, whereas a `body` of
    // the wrong type is refused.
    if (form.contains("content") && form["content"].is_string())
        message.content = form["content"].get<std::string>();
    // An explicit null counts as no body.
    if (form.contains("body") && !form["body"].is_null()) {
        if (!form["body"].is_object())
            throw paramError("参数 body 应为对象");
        message.body = form["body"];
    }
    if (form.contains("clientId") && form["clientId"].is_string())
        message.clientId = form["clientId"].get<std::string>();
    // The callback runs on the connection publishMessage hands it and serves only as a check: it
    // throws when the room is not found or the sender has no role in it, and otherwise returns an
    // empty optional and leaves `out` as it is.
    const auto published = publishMessage(chat, message, [&](Connection& connection, NewMessage& out) {
        const auto access = chat.chats.access(connection, out.roomId, out.fromUid);
        if (!access || !access->role)
            throw paramError("参数 fromUid：不是该房间的成员");
        return std::optional<StoredMessage>();
    });
    return success(published.record);
}

} // namespace

// The handlers keep a reference to `services`, so it must outlive the returned table.
RouteTable devRoutes(DevServices& services) {
    auto& s = services;
    return {
        {restinio::http_method_get(), "/dev/outbox", [&s](const Request& r) { return outbox(s.outbox, r); }},
        {restinio::http_method_post(), "/dev/push", [&s](const Request& r) { return push(s.hub, r); },
         kPushBodyLimit},
        {restinio::http_method_post(), "/dev/chat/message",
         [&s](const Request& r) { return insertMessage(s.chat, r); }},
    };
}

} // namespace lumivale::server
