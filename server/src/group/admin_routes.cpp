/*
 * Lets a group's owner make members admins and take that role back. Both handlers identify the
 * caller, read the two ids and call changeRole, with the old and the new role swapped between
 * them. changeRole does the checks and the update in one transaction and announces the change to
 * the members afterwards.
 */
#include "group/group_routes.h"

#include "chat/message_rules.h"
#include "contact/social_rules.h"
#include "group/group_access.h"
#include "group/member_change.h"
#include "http/api_error.h"
#include "http/envelope.h"

#include <mutex>

namespace lumivale::server {

namespace {

// Only the owner sets admins, and only between plain members and admins. Every member is told: the
// role shows in every member list and decides what its holder may do.
void changeRole(GroupServices& services, ChatServices& chat, std::int64_t ownerId, std::int64_t roomId,
                std::int64_t userId, ChatRoomRoleEnum from, ChatRoomRoleEnum to) {
    // Taken before the transaction and held through the announcement, so that changes made under
    // this lock are announced in the order they were stored.
    const std::scoped_lock order(chat.publishOrder);
    const auto members = services.database.transaction([&](Connection& connection) {
        // Checked before the target is looked up, so a caller who is not the owner gets the
        // permission error and learns nothing about `userId`.
        group_access::requireOwner(services.chats, connection, roomId, ownerId);
        const auto target = services.chats.access(connection, roomId, userId);
        if (!target || !target->role)
            throw ApiError(ResultCode::DELETE_NOEXIST_ERR, "对方不是该群成员");
        // `from` is the role the target is expected to hold; a false answer becomes an error whose
        // text depends on the direction.
        if (!services.members.changeRole(connection, roomId, userId, from, to))
            throw ApiError(ResultCode::UPDATE_ERR,
                           from == ChatRoomRoleEnum::MEMBER ? "只能把普通成员设为管理员" : "对方不是管理员");
        // Read in the same transaction, so the announcement goes to the members as of this change.
        return services.chats.memberIds(connection, roomId);
    });
    announceGroupChange(chat.hub, members, roomId);
}

Response add(GroupServices& services, ChatServices& chat, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto body = request.jsonBody();
    changeRole(services, chat, session.userId, social_rules::id(body, "roomId"),
               social_rules::id(body, "userId"), ChatRoomRoleEnum::MEMBER, ChatRoomRoleEnum::ADMIN);
    return success();
}

// Takes its ids from the query, where add takes them from the body. An absent parameter is passed
// on as empty text.
Response revoke(GroupServices& services, ChatServices& chat, const Request& request) {
    const auto session = services.authenticator.require(request);
    changeRole(services, chat, session.userId,
               message_rules::pathId("roomId", request.query("roomId").value_or("")),
               message_rules::pathId("userId", request.query("userId").value_or("")), ChatRoomRoleEnum::ADMIN,
               ChatRoomRoleEnum::MEMBER);
    return success();
}

} // namespace

RouteTable groupAdminRoutes(GroupServices& services, ChatServices& chat) {
    auto& s = services;
    auto& c = chat;
    return {
        {restinio::http_method_put(), "/chat/room/group/admin",
         [&s, &c](const Request& r) { return add(s, c, r); }},
        {restinio::http_method_delete(), "/chat/room/group/admin",
         [&s, &c](const Request& r) { return revoke(s, c, r); }},
    };
}

} // namespace lumivale::server
