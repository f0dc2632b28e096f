/*
 * Serves the member routes of a group: paged and full lists, invite, leave or dissolve, and
 * removal by rank. Each handler authenticates, reads its parameters and does its database work in
 * one callback on one connection, starting with the caller's role in the room. The three that
 * change membership run that callback as a transaction while holding chat.publishOrder, and it
 * answers a Change. After it returns they announce that Change, still under the lock. The two
 * lists go through markActive once their rows are read.
 */
#include "group/group_routes.h"

#include "chat/message_rules.h"
#include "contact/active_status.h"
#include "contact/social_rules.h"
#include "group/group_access.h"
#include "group/group_rules.h"
#include "group/member_change.h"
#include "http/api_error.h"
#include "http/envelope.h"

#include <fmt/format.h>

#include <mutex>

namespace lumivale::server {

namespace {

constexpr int kMemberPageSize = 20;

// Who hears of a change, and who changed; answered by the transaction that made it.
struct Change {
    // Includes users who have just left, although the room's member list no longer names them.
    std::vector<std::int64_t> recipients;
    std::vector<std::int64_t> users;
};

// An absent roomId becomes an empty text, so it meets the same check as a malformed one.
std::int64_t roomQuery(const Request& request) {
    return message_rules::pathId("roomId", request.query("roomId").value_or(""));
}

// A hot group is permanent: nobody leaves or dissolves it.
void requireNotHot(GroupServices& services, SQLite::Database& connection, std::int64_t roomId) {
    // Dereferences the detail directly, so the room must be an existing group; exit calls this
    // after looking up the caller's role in it.
    if ((*services.groups.detail(connection, roomId))["hotFlag"] == 1)
        throw ApiError(ResultCode::PERMISSION_ERR, "热门群聊不能退出或解散");
}

Response page(GroupServices& services, ChatServices& chat, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto roomId = roomQuery(request);
    const auto size = social_rules::cursorSize(request, kMemberPageSize);
    const auto after = social_rules::idCursor(request);
    auto found = services.database.withConnection([&](Connection& connection) {
        // Called for its check; the role it answers isn't needed for reading.
        group_access::memberRole(services.chats, connection, roomId, session.userId);
        return services.members.page(connection, roomId, size, after);
    });
    // Works from the hub and not the database, so it runs after the connection callback has ended.
    markActive(found.list, chat.hub);
    return success(social_rules::cursorAnswer(std::move(found)));
}

Response all(GroupServices& services, ChatServices& chat, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto roomId = group_rules::roomParam(request);
    auto list = services.database.withConnection([&](Connection& connection) {
        group_access::memberRole(services.chats, connection, roomId, session.userId);
        return services.members.all(connection, roomId);
    });
    markActive(list, chat.hub);
    return success(list);
}

// Only the inviter's friends join, up to the group's size; the answer is how many joined, and none
// joining is a failure.
Response invite(GroupServices& services, ChatServices& chat, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto body = request.jsonBody();
    const auto roomId = social_rules::id(body, "roomId");
    const auto invited = social_rules::ids(body, "uidList");
    // Held from before the transaction until the pushes are queued: they leave in commit order.
    const std::scoped_lock order(chat.publishOrder);
    const auto change = services.database.transaction([&](Connection& connection) {
        const auto role = group_access::memberRole(services.chats, connection, roomId, session.userId);
        // Read inside the transaction, so the rule applied is the one in force when the members
        // are added.
        const auto permission = (*services.groups.detail(connection, roomId))["detail"]["invitePermission"];
        if (!group_rules::mayInvite(static_cast<InvitePermission>(permission.get<int>()), role))
            throw ApiError(ResultCode::PERMISSION_ERR, "您暂无邀请成员权限");
        // Read once, so everyone from one invitation gets the same join time, and the full member
        // list then orders them by user id.
        const auto now = chat.clock();
        auto size = services.members.count(connection, roomId);
        Change made;
        // Users who aren't friends drop out silently here. The size test comes before add, so a
        // full group gets no further rows: at 499 members with three new friends, the first makes
        // it 500 and the other two are skipped. A friend who is already a member makes add answer
        // false and takes up no place.
        for (const auto id : services.friends.friendsAmong(connection, session.userId, invited))
            if (size < group_rules::kMaxMembers &&
                services.members.add(connection, roomId, id, ChatRoomRoleEnum::MEMBER, now)) {
                made.users.push_back(id);
                ++size;
            }
        if (made.users.empty())
            throw ApiError(ResultCode::INSERT_ERR,
                           fmt::format("没有邀请成功：所选用户已在群中、不是你的好友，或群已满 {} 人",
                                       group_rules::kMaxMembers));
        // Read after the inserts, so the new members also hear of their own joining.
        made.recipients = services.chats.memberIds(connection, roomId);
        return made;
    });
    announceMemberChange(chat.hub, change.recipients, roomId, change.users, MemberChangeType::JOIN);
    // May be smaller than the number of ids sent, since a partly successful invitation still
    // counts as success.
    return success(change.users.size());
}

// A member leaves; the owner's leaving dissolves the group, which empties it.
Response exit(GroupServices& services, ChatServices& chat, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto roomId = group_rules::roomParam(request);
    // Set inside the transaction and read after it, because by then the owner's row is gone and
    // the role can't be looked up again.
    bool dissolved = false;
    // Same lock as in invite: without it, a leave and a later rejoin could reach clients in
    // reverse order.
    const std::scoped_lock order(chat.publishOrder);
    const auto change = services.database.transaction([&](Connection& connection) {
        const auto role = group_access::memberRole(services.chats, connection, roomId, session.userId);
        requireNotHot(services, connection, roomId);
        Change made{.recipients = {}, .users = {session.userId}};
        dissolved = role == ChatRoomRoleEnum::OWNER;
        // removeAll answers the members as they were before the deletion, so the owner is among
        // the recipients without being added.
        if (dissolved)
            made.recipients = services.members.removeAll(connection, roomId);
        else {
            services.members.remove(connection, roomId, session.userId);
            made.recipients = services.chats.memberIds(connection, roomId);
            // The row is already deleted, so memberIds misses the leaver, who is added to hear of
            // it too.
            made.recipients.push_back(session.userId);
        }
        return made;
    });
    announceMemberChange(chat.hub, change.recipients, roomId, change.users,
                         dissolved ? MemberChangeType::DEL : MemberChangeType::LEAVE);
    return success();
}

// Removes another member of lower rank: an owner can remove an admin, an admin a plain member.
// Naming oneself fails, since equal ranks don't outrank each other. Clients get the same LEAVE
// push as for a voluntary exit.
Response kick(GroupServices& services, ChatServices& chat, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto roomId = group_rules::roomParam(request);
    const auto userId = message_rules::pathId("userId", request.pathParam("userId"));
    const std::scoped_lock order(chat.publishOrder);
    const auto change = services.database.transaction([&](Connection& connection) {
        const auto role = group_access::memberRole(services.chats, connection, roomId, session.userId);
        const auto target = services.chats.access(connection, roomId, userId);
        // access can answer an entry that has no role; that too counts as not being a member.
        if (!target || !target->role)
            throw ApiError(ResultCode::DELETE_NOEXIST_ERR, "对方不是该群成员");
        if (!group_rules::outranks(role, *target->role))
            throw ApiError(ResultCode::PERMISSION_ERR, "只能移出比自己身份低的成员");
        services.members.remove(connection, roomId, userId);
        Change made{.recipients = services.chats.memberIds(connection, roomId), .users = {userId}};
        // Added by hand after the deletion, so the removed user learns of it.
        made.recipients.push_back(userId);
        return made;
    });
    announceMemberChange(chat.hub, change.recipients, roomId, change.users, MemberChangeType::LEAVE);
    return success();
}

} // namespace

RouteTable groupMemberRoutes(GroupServices& services, ChatServices& chat) {
    // The handlers capture the objects behind these references, not the locals, so they stay valid
    // after this function returns as long as the services and chat themselves live.
    auto& s = services;
    auto& c = chat;
    // The exit path must precede the one with two parameters: DELETE
    // /chat/room/group/member/exit/7 also fits the latter, with "exit" taken as the room id.
    return {
        {restinio::http_method_get(), "/chat/room/group/member/page",
         [&s, &c](const Request& r) { return page(s, c, r); }},
        {restinio::http_method_get(), "/chat/room/group/member/list/:roomId",
         [&s, &c](const Request& r) { return all(s, c, r); }},
        {restinio::http_method_post(), "/chat/room/group/member",
         [&s, &c](const Request& r) { return invite(s, c, r); }},
        {restinio::http_method_delete(), "/chat/room/group/member/exit/:roomId",
         [&s, &c](const Request& r) { return exit(s, c, r); }},
        {restinio::http_method_delete(), "/chat/room/group/member/:roomId/:userId",
         [&s, &c](const Request& r) { return kick(s, c, r); }},
    };
}

} // namespace lumivale::server
