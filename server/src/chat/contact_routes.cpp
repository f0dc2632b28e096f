/*
 * Serves the HTTP calls a user makes about their own conversations: listing, opening, restoring,
 * hiding, pinning and silencing them. Each handler authenticates first, then checks its path and
 * query values, and opens its own connection last. Reads run in withConnection and changes in
 * transaction, always with the session's user id, so a caller acts on their own records. Where a
 * change is pushed, the push follows the transaction. The route table at the end binds paths to
 * handlers and keeps a reference to the services.
 */
#include "chat/chat_routes.h"

#include "chat/message_rules.h"
#include "http/api_error.h"
#include "http/envelope.h"
#include "push/push_type.h"

#include <fmt/format.h>

#include <charconv>

namespace lumivale::server {

namespace {

constexpr int kDefaultPageSize = 20;
constexpr int kMaxPageSize = 100;
constexpr std::size_t kMaxCursorLength = 64;

// One answer for a missing conversation, a hidden one and a pair of users without a private room,
// so the client handles them alike.
ApiError gone() {
    return ApiError(ResultCode::DELETE_NOEXIST_ERR, "会话不存在或已删除");
}

int pageSize(const Request& request) {
    const auto value = request.query("pageSize");
    if (!value || value->empty())
        return kDefaultPageSize;
    int size = 0;
    // from_chars takes no leading space or plus sign and stops at the first character that is not
    // a digit, hence the check that it reached the end. "20" gives 20, while "20x", "0" and "101"
    // are refused, as is a number too large for int.
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), size);
    if (error != std::errc() || end != value->data() + value->size() || size < 1 || size > kMaxPageSize)
        throw paramError(fmt::format("参数 pageSize：应为 1 到 {} 的整数", kMaxPageSize));
    return size;
}

Response page(ChatServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto size = pageSize(request);
    const auto cursor = request.query("cursor").value_or("");
    // This checks length and alphabet; what the parts of a cursor mean is left to contactPage. An
    // empty cursor passes and asks for the first page.
    if (cursor.size() > kMaxCursorLength ||
        (!cursor.empty() && cursor.find_first_not_of("0123456789_-") != std::string::npos))
        throw paramError("参数 cursor：不是本服务给出的游标");
    std::optional<RoomType> type;
    if (const auto value = request.query("type"); value && !value->empty()) {
        // The exact match on three one-character strings is what makes stoi and the enum cast
        // below unable to fail. An empty value counts as no filter.
        if (*value != "1" && *value != "2" && *value != "3")
            throw paramError("参数 type：应为 1、2 或 3");
        type = static_cast<RoomType>(std::stoi(*value));
    }
    const auto result = services.database.withConnection([&](SQLite::Database& connection) {
        return services.chats.contactPage(connection, session.userId, size, cursor, type);
    });
    // The store marks the lack of a further cursor with an empty string, which goes out as JSON
    // null.
    return success({{"list", result.list},
                    {"cursor", result.cursor.empty() ? nlohmann::json() : nlohmann::json(result.cursor)},
                    {"isLast", result.isLast}});
}

// Detail by room; `directOnly` for the path that serves private and AI rooms.
Response detail(ChatServices& services, const Request& request, bool directOnly) {
    const auto session = services.authenticator.require(request);
    const auto roomId = message_rules::pathId("roomId", request.pathParam("roomId"));
    const auto record = services.database.withConnection([&](SQLite::Database& connection) {
        return services.chats.contact(connection, session.userId, roomId);
    });
    if (!record)
        throw gone();
    // The type comes from the record just read, so a missing conversation is answered as gone
    // before the group check is reached.
    if (directOnly && (*record)["type"] == static_cast<int>(RoomType::GROUP))
        throw paramError("参数 roomId：不是私聊或 AI 会话");
    return success(*record);
}

// Throws instead of answering an optional, so callers can pass the room id straight on. It takes
// the caller's connection, which keeps the lookup and the use of the room in one unit of work.
std::int64_t directRoomWith(ChatServices& services, SQLite::Database& connection, std::int64_t self,
                            std::int64_t other) {
    const auto room = services.chats.directRoom(connection, self, other);
    if (!room)
        throw gone();
    return *room;
}

Response detailByUser(ChatServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto userId = message_rules::pathId("userId", request.pathParam("userId"));
    const auto record = services.database.withConnection([&](SQLite::Database& connection) {
        return services.chats.contact(connection, session.userId,
                                      directRoomWith(services, connection, session.userId, userId));
    });
    if (!record)
        throw gone();
    return success(*record);
}

Response restoreFriend(ChatServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto userId = message_rules::pathId("userId", request.pathParam("userId"));
    const auto record = services.database.transaction([&](SQLite::Database& connection) {
        // Friendship is checked inside the transaction that restores, so both work on the same
        // state of the database.
        if (!services.chats.areFriends(connection, session.userId, userId))
            throw ApiError(ResultCode::PERMISSION_ERR, "对方不是你的好友");
        const auto room = directRoomWith(services, connection, session.userId, userId);
        services.chats.restoreContact(connection, session.userId, room, services.clock());
        // Dereferenced without a check because restoreContact has just created the conversation or
        // made it visible. Read before that step, a hidden conversation would give nothing.
        return *services.chats.contact(connection, session.userId, room);
    });
    return success(record);
}

Response restoreGroup(ChatServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto roomId = message_rules::pathId("roomId", request.pathParam("roomId"));
    const auto record = services.database.transaction([&](Connection& connection) {
        const auto access = services.chats.access(connection, roomId, session.userId);
        // A room of another type gets the same answer as a room that does not exist.
        if (!access || access->type != RoomType::GROUP)
            throw ApiError(ResultCode::DELETE_NOEXIST_ERR, "群聊不存在");
        // An empty role means the user is not a member. A conversation left over from earlier
        // membership does not count here.
        if (!access->role)
            throw ApiError(ResultCode::PERMISSION_ERR, "你不是该群成员");
        services.chats.restoreContact(connection, session.userId, roomId, services.clock());
        return *services.chats.contact(connection, session.userId, roomId);
    });
    return success(record);
}

Response hide(ChatServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto roomId = message_rules::pathId("roomId", request.pathParam("roomId"));
    const bool hidden = services.database.transaction([&](SQLite::Database& connection) {
        return services.chats.hideContact(connection, session.userId, roomId);
    });
    // hideContact answers false for a conversation that is already hidden, so repeating the
    // request ends in this error and not in a second success.
    if (!hidden)
        throw gone();
    return success();
}

bool status(const Request& request) {
    const auto value = request.pathParam("status");
    // Strict on purpose of the conversion below: without this check any other text would silently
    // mean off.
    if (value != "0" && value != "1")
        throw paramError("参数 status：应为 0 或 1");
    return value == "1";
}

Response pin(ChatServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto roomId = message_rules::pathId("roomId", request.pathParam("roomId"));
    const bool pinned = status(request);
    const auto pinTime = services.database.transaction([&](SQLite::Database& connection) {
        return services.chats.setPin(connection, session.userId, roomId, pinned, services.clock());
    });
    // Tests whether there is a value, not what it is: a pin time of 0 would still be a success.
    if (!pinTime)
        throw gone();
    const nlohmann::json data{{"roomId", roomId}, {"pinTime", *pinTime}};
    // Sent once the transaction has returned, so a client that reacts by reading the conversation
    // finds the new pin time. The push and the response carry the same data.
    services.hub.sendToUser(session.userId, PushType::PIN_CONTACT, data);
    return success(data);
}

Response shield(ChatServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto roomId = message_rules::pathId("roomId", request.pathParam("roomId"));
    const bool on = status(request);
    const auto record = services.database.transaction([&](SQLite::Database& connection) {
        if (!services.chats.setShield(connection, session.userId, roomId, on))
            throw gone();
        return *services.chats.contact(connection, session.userId, roomId);
    });
    // record is const, so indexing cannot add a missing key; contact has to supply both fields.
    const nlohmann::json data{{"roomId", roomId},
                              {"shieldStatus", record["shieldStatus"]},
                              {"noticeStatus", record["noticeStatus"]}};
    services.hub.sendToUser(session.userId, PushType::UPDATE_CONTACT_INFO, data);
    return success(data);
}

} // namespace

RouteTable contactRoutes(ChatServices& services) {
    // The handlers hold a reference to the services object itself, not to this local name, so the
    // services must outlive the returned table.
    auto& s = services;
    // "/chat/contact/page" also fits the pattern "/chat/contact/:roomId". Keep the literal path
    // ahead of the pattern when adding routes.
    return {
        {restinio::http_method_get(), "/chat/contact/page", [&s](const Request& r) { return page(s, r); }},
        {restinio::http_method_get(), "/chat/contact/self/room/:roomId",
         [&s](const Request& r) { return detail(s, r, true); }},
        {restinio::http_method_get(), "/chat/contact/self/:userId",
         [&s](const Request& r) { return detailByUser(s, r); }},
        {restinio::http_method_put(), "/chat/contact/friend/restore/:userId",
         [&s](const Request& r) { return restoreFriend(s, r); }},
        {restinio::http_method_put(), "/chat/contact/group/restore/:roomId",
         [&s](const Request& r) { return restoreGroup(s, r); }},
        {restinio::http_method_put(), "/chat/contact/pin/:roomId/:status",
         [&s](const Request& r) { return pin(s, r); }},
        {restinio::http_method_put(), "/chat/contact/notice/shield/:roomId/:status",
         [&s](const Request& r) { return shield(s, r); }},
        {restinio::http_method_get(), "/chat/contact/:roomId",
         [&s](const Request& r) { return detail(s, r, false); }},
        {restinio::http_method_delete(), "/chat/contact/:roomId",
         [&s](const Request& r) { return hide(s, r); }},
    };
}

} // namespace lumivale::server
