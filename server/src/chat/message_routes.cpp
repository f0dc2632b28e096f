/*
 * Serves the HTTP calls on the messages of a room: sending, paging, marking as read, recalling,
 * deleting and reacting. Handlers authenticate and check the request's form first; rules that
 * depend on stored data are checked inside the same connection or transaction as the work. Sending
 * goes through publishMessage, which stores and pushes. Recall, deletion and reactions share
 * changeAndAnnounce, which holds one lock across the change and its push. Access comes in two
 * strengths: reading also admits former members who kept the conversation, while speaking needs
 * current membership.
 */
#include "chat/chat_routes.h"

#include "ai/robot_store.h"
#include "chat/message_publisher.h"
#include "chat/message_rules.h"
#include "http/api_error.h"
#include "http/envelope.h"
#include "model/reaction_type.h"
#include "push/push_type.h"

#include <fmt/format.h>

#include <charconv>

namespace lumivale::server {

namespace {

constexpr int kDefaultPageSize = 20;
constexpr int kMaxPageSize = 100;
// How long a sender may take a message back.
constexpr std::int64_t kRecallWindowMs = 300000;

ApiError noRoom() {
    return ApiError(ResultCode::DELETE_NOEXIST_ERR, "会话不存在");
}

// Also the answer for a message that exists in another room, so the error does not tell the cases
// apart.
ApiError noMessage() {
    return ApiError(ResultCode::DELETE_NOEXIST_ERR, "消息不存在或已撤回、删除");
}

// The room as the caller may see it: a member, or a former member who still has the conversation.
RoomAccess readable(ChatServices& services, Connection& connection, std::int64_t roomId,
                    std::int64_t userId) {
    auto access = services.chats.access(connection, roomId, userId);
    if (!access)
        throw noRoom();
    if (!access->role && !access->hasContact)
        throw ApiError(ResultCode::PERMISSION_ERR, "你不在该会话中");
    return *access;
}

// Stricter than readable: a kept conversation is not enough. Friendship is asked for in private
// rooms alone, since the flag has no meaning in groups and AI rooms. The group mute is left to the
// caller.
RoomAccess speakable(ChatServices& services, Connection& connection, std::int64_t roomId,
                     std::int64_t userId) {
    auto access = services.chats.access(connection, roomId, userId);
    if (!access)
        throw noRoom();
    if (!access->role)
        throw ApiError(ResultCode::PERMISSION_ERR, "你不在该会话中");
    if (access->type == RoomType::SELF && !access->friends)
        throw ApiError(ResultCode::PERMISSION_ERR, "对方不是你的好友");
    return *access;
}

// An empty role compares unequal to both values, so a non-member is never a manager.
bool isManager(const RoomAccess& access) {
    return access.role == ChatRoomRoleEnum::OWNER || access.role == ChatRoomRoleEnum::ADMIN;
}

// Builds the stored body from a checked form; everything that needs the store is decided here.
void completeBody(ChatServices& services, Connection& connection, SendForm& form, std::int64_t senderId) {
    auto& body = form.body;
    for (const auto& object : form.objects) {
        // Looking the object up by key and sender together keeps a user from attaching a file that
        // someone else uploaded.
        const auto size = services.messages.ownedObjectSize(connection, object.key, senderId);
        if (!size)
            throw paramError(fmt::format("参数 {}：文件不存在或不是你上传的", object.field));
        // maxSize is unsigned, so the size is cast before comparing. A size equal to the limit is
        // accepted.
        if (static_cast<std::uint64_t>(*size) > object.maxSize)
            throw paramError(fmt::format("参数 {}：文件超过大小限制", object.field));
        // The stored size, not the claimed one.
        if (object.field == "body.url")
            body["size"] = *size;
        else if (object.field == "body.thumbUrl")
            body["thumbSize"] = *size;
    }
    if (form.replyMsgId) {
        const auto replied = services.messages.find(connection, *form.replyMsgId);
        // The caller was authorised for form.roomId alone. Without the room check, a reply could
        // quote a preview from a room the sender may not read.
        if (!replied || replied->roomId != form.roomId)
            throw paramError("参数 body.replyMsgId：不是本会话的消息");
        body["replyMsgId"] = replied->id;
        // The quote is a snapshot taken at sending time. If the quoted message is no longer in its
        // normal state, it is marked with the recall type and canCallback is 0.
        body["reply"] = {{"id", replied->id},
                         {"uid", std::to_string(replied->fromUid)},
                         {"nickName", replied->fromNick},
                         {"type", replied->state == MessageState::NORMAL
                                      ? replied->type
                                      : static_cast<int>(MessageType::RECALL)},
                         {"canCallback", replied->state == MessageState::NORMAL ? 1 : 0},
                         {"gapCount", services.messages.countAfter(connection, form.roomId, replied->id)},
                         {"body", messagePreview(*replied, senderId)}};
    }
    if (form.type == MessageType::TEXT) {
        // Mentions of people outside the room are dropped, not refused: they may have just left.
        auto mentions = nlohmann::json::array();
        // Members are loaded only when somebody is mentioned, which spares a query for plain text.
        // With members 7 and 8 and mentions of 7 and 9, the list keeps 7. Without mentions it is
        // written as an empty array.
        const auto members = form.mentions.empty() ? std::vector<std::int64_t>()
                                                   : services.chats.memberIds(connection, form.roomId);
        for (const auto& [uid, name] : form.mentions)
            if (std::find(members.begin(), members.end(), uid) != members.end())
                mentions.push_back({{"uid", std::to_string(uid)}, {"displayName", name}});
        body["mentionList"] = std::move(mentions);
        // Keyed by URL, so a link that occurs twice in the text gets one entry.
        auto previews = nlohmann::json::object();
        for (const auto& url : message_rules::findUrls(form.content))
            previews[url] = {{"url", url}};
        body["urlContentMap"] = std::move(previews);
    }
    if (form.type == MessageType::AI_CHAT) {
        const auto robots = RobotStore().robotsAmong(connection, form.robotIds);
        // The lookup answers the robots it finds among the ids, so a differing count means that
        // some id is not a robot.
        if (robots.size() != form.robotIds.size())
            throw paramError("参数 body.userIds：含有不是机器人的用户");
        body["userIds"] = nlohmann::json::array();
        for (const auto& robot : robots)
            body["userIds"].push_back(robot["userId"]);
        // The shape depends on the count: one robot goes into robotInfo as an object, otherwise
        // robotList holds the array.
        if (robots.size() == 1)
            body["robotInfo"] = robots.front();
        else
            body["robotList"] = robots;
    }
}

Response send(ChatServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    auto form = message_rules::sendForm(request.body());
    NewMessage message;
    // The message is passed in empty; the callback fills publishMessage's own copy through out.
    // The send time is left unset here because publishMessage stamps it.
    const auto published = publishMessage(services, message, [&](Connection& connection, NewMessage& out) {
        // A retry with the same client id gets the stored record back. This comes before the
        // access checks, so a retry succeeds even if the sender has since left the room or the
        // room was muted.
        if (form.clientId)
            if (auto existing = services.messages.findByClientId(connection, session.userId, *form.clientId))
                return std::optional(std::move(*existing));
        const auto access = speakable(services, connection, form.roomId, session.userId);
        // The mute applies to groups and spares the owner and admins. Group notices are narrower
        // still: the check below admits the owner alone, muted or not.
        if (access.type == RoomType::GROUP && access.muted && !isManager(access))
            throw ApiError(ResultCode::PERMISSION_ERR, "全员禁言中，仅群主和管理员可发言");
        if (form.type == MessageType::GROUP_NOTICE) {
            if (access.type != RoomType::GROUP)
                throw paramError("参数 msgType：群通知只能发在群聊中");
            if (access.role != ChatRoomRoleEnum::OWNER)
                throw ApiError(ResultCode::PERMISSION_ERR, "仅群主可发布群通知");
        }
        // Runs after the access checks, so a caller who may not speak learns nothing about files
        // or quoted messages. It changes form.body, which is why the body is copied to out
        // afterwards.
        completeBody(services, connection, form, session.userId);
        out.roomId = form.roomId;
        out.fromUid = session.userId;
        out.type = static_cast<int>(form.type);
        out.content = form.content;
        // An empty body is stored as JSON null, not as an empty object.
        out.body = form.body.empty() ? nlohmann::json() : form.body;
        out.clientId = form.clientId;
        // The type is spelled out because both returns of the lambda must have the same one. An
        // empty optional tells publishMessage to go on and insert.
        return std::optional<StoredMessage>();
    });
    return success(published.record);
}

// For ids that must be given: a missing and an empty parameter get the same error, and the rest is
// checked like an id in the path.
std::int64_t queryId(const Request& request, const char* name) {
    const auto value = request.query(name);
    if (!value || value->empty())
        throw paramError(fmt::format("缺少参数 {}", name));
    return message_rules::pathId(name, *value);
}

Response page(ChatServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto roomId = queryId(request, "roomId");
    int size = kDefaultPageSize;
    if (const auto value = request.query("pageSize"); value && !value->empty()) {
        const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), size);
        // The whole text must be a number from 1 to 100: "50" passes, "50a" and "101" do not. A
        // number too large for int leaves the default in size, so the error code has to be tested
        // too.
        if (error != std::errc() || end != value->data() + value->size() || size < 1 || size > kMaxPageSize)
            throw paramError(fmt::format("参数 pageSize：应为 1 到 {} 的整数", kMaxPageSize));
    }
    std::optional<std::int64_t> before;
    if (const auto value = request.query("cursor"); value && !value->empty())
        before = message_rules::pathId("cursor", *value);
    const auto list = services.database.withConnection([&](Connection& connection) {
        // Called for its exceptions; the result is not needed. It must come before the page is
        // read.
        readable(services, connection, roomId, session.userId);
        const auto result = services.messages.page(connection, roomId, size, before);
        nlohmann::json data{
            {"list", nlohmann::json::array()},
            {"cursor", result.cursor.empty() ? nlohmann::json() : nlohmann::json(result.cursor)},
            {"isLast", result.isLast}};
        for (const auto& message : result.messages) {
            auto record =
                messageRecord(message, session.userId, services.messages.reactions(connection, message.id));
            // The temporary id is the sender's own business.
            if (message.fromUid != session.userId)
                record.erase("clientId");
            data["list"].push_back(std::move(record));
        }
        return data;
    });
    return success(list);
}

Response read(ChatServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto roomId = message_rules::pathId("roomId", request.pathParam("roomId"));
    const bool marked = services.database.transaction(
        [&](Connection& connection) { return services.chats.markRead(connection, session.userId, roomId); });
    // markRead answering false is reported as a missing conversation.
    if (!marked)
        throw noRoom();
    return success();
}

// Changes one message's state and tells every member, in order with the room's other pushes.
template <class Change>
void changeAndAnnounce(ChatServices& services, PushType type, std::int64_t roomId, Change&& change) {
    // The lock is held until the push has been handed to the hub, so two changes cannot commit in
    // one order and be announced in the other. If change throws, the push is skipped.
    const std::scoped_lock order(services.publishOrder);
    std::vector<std::int64_t> members;
    nlohmann::json data;
    services.database.transaction([&](Connection& connection) {
        data = change(connection);
        // Read in the same transaction as the change, so the push goes to the members as they were
        // at that moment.
        members = services.chats.memberIds(connection, roomId);
    });
    services.hub.sendToUsers(members, type, data);
}

StoredMessage messageIn(ChatServices& services, Connection& connection, std::int64_t roomId,
                        std::int64_t msgId) {
    auto message = services.messages.find(connection, msgId);
    // Callers have checked access to roomId, so a message of another room must be refused even
    // though its id exists. Requiring the normal state also stops a second recall or deletion, and
    // reactions to a message already taken back.
    if (!message || message->roomId != roomId || message->state != MessageState::NORMAL)
        throw noMessage();
    return std::move(*message);
}

Response recall(ChatServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto roomId = message_rules::pathId("roomId", request.pathParam("roomId"));
    const auto msgId = message_rules::pathId("msgId", request.pathParam("msgId"));
    changeAndAnnounce(services, PushType::RECALL, roomId, [&](Connection& connection) {
        // Reading access is enough, so a former member who kept the conversation can still take
        // back a message of their own.
        readable(services, connection, roomId, session.userId);
        const auto message = messageIn(services, connection, roomId, msgId);
        if (message.fromUid != session.userId)
            throw ApiError(ResultCode::PERMISSION_ERR, "只能撤回自己的消息");
        // Exactly 300000 ms after sending is still in time; 300001 ms is too late.
        if (services.clock() - message.sendTime > kRecallWindowMs)
            throw ApiError(ResultCode::PERMISSION_ERR, "消息已超过撤回时间");
        services.messages.recall(connection, msgId);
        return nlohmann::json{{"roomId", roomId}, {"msgId", msgId}};
    });
    return success();
}

Response remove(ChatServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto roomId = message_rules::pathId("roomId", request.pathParam("roomId"));
    const auto msgId = message_rules::pathId("msgId", request.pathParam("msgId"));
    changeAndAnnounce(services, PushType::DELETE, roomId, [&](Connection& connection) {
        const auto access = readable(services, connection, roomId, session.userId);
        // Managers may delete messages of any sender and age, but in groups alone. A former member
        // passes readable and is stopped here, having no role.
        if (access.type != RoomType::GROUP || !isManager(access))
            throw ApiError(ResultCode::PERMISSION_ERR, "仅群主和管理员可删除消息");
        // Called for its check alone: it throws before remove can touch a message of another room.
        messageIn(services, connection, roomId, msgId);
        services.messages.remove(connection, msgId, session.userId);
        return nlohmann::json{
            {"roomId", roomId}, {"msgId", msgId}, {"deleteUid", std::to_string(session.userId)}};
    });
    return success();
}

Response react(ChatServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto roomId = message_rules::pathId("roomId", request.pathParam("roomId"));
    const auto body = request.jsonBody();
    const auto msgId = body.required<std::int64_t>("msgId");
    const auto emojiType = body.required<std::string>("emojiType");
    if (msgId <= 0)
        throw paramError("参数 msgId：应为正整数 ID");
    if (!isMemberValue(kReactionTypes, emojiType))
        throw paramError("参数 emojiType：不是可用的表情");
    nlohmann::json reply;
    changeAndAnnounce(services, PushType::MSG_REACTION, roomId, [&](Connection& connection) {
        // Reacting needs the same standing as writing, so in a private room it ends with the
        // friendship.
        speakable(services, connection, roomId, session.userId);
        messageIn(services, connection, roomId, msgId);
        // Toggling means that the same request sent twice undoes itself, so a client should not
        // repeat it blindly.
        services.messages.toggleReaction(connection, msgId, session.userId, emojiType, services.clock());
        auto reactions = services.messages.reactions(connection, msgId);
        // reply gets a copy, because the push data below moves the reactions away. It is declared
        // outside the callback so that it is still there for the response.
        reply = {{"msgId", msgId}, {"reactions", reactions}};
        return nlohmann::json{{"roomId", roomId}, {"msgId", msgId}, {"reactions", std::move(reactions)}};
    });
    return success(reply);
}

} // namespace

RouteTable messageRoutes(ChatServices& services) {
    // The handlers refer to the services object itself, so it must outlive the table. PUT and
    // DELETE share the recall path below: PUT is the sender taking a message back, DELETE a
    // manager removing it.
    auto& s = services;
    return {
        {restinio::http_method_post(), "/chat/message", [&s](const Request& r) { return send(s, r); }},
        {restinio::http_method_get(), "/chat/message/page", [&s](const Request& r) { return page(s, r); }},
        {restinio::http_method_put(), "/chat/message/msg/read/:roomId",
         [&s](const Request& r) { return read(s, r); }},
        {restinio::http_method_put(), "/chat/message/recall/:roomId/:msgId",
         [&s](const Request& r) { return recall(s, r); }},
        {restinio::http_method_delete(), "/chat/message/recall/:roomId/:msgId",
         [&s](const Request& r) { return remove(s, r); }},
        {restinio::http_method_put(), "/chat/message/msg/:roomId/reaction",
         [&s](const Request& r) { return react(s, r); }},
    };
}

} // namespace lumivale::server
