/*
 * Handles the listing, reading, creating and changing of groups, and assembles the route table for
 * them. Handlers identify the caller and check the input before they open the database. Reads use
 * withConnection; writes run in a transaction under chat.publishOrder, collect the member ids
 * there and announce the change once the transaction is over. Access is checked inside the same
 * database call as the work it guards, so the role and the data come from one connection.
 */
#include "group/group_routes.h"

#include "contact/social_rules.h"
#include "group/group_access.h"
#include "group/group_rules.h"
#include "group/member_change.h"
#include "http/api_error.h"
#include "http/envelope.h"

#include <mutex>

namespace lumivale::server {

namespace {

constexpr int kGroupPageSize = 10;
constexpr std::string_view kNameSuffix = "的群聊";

// A group picture must be an object the caller uploaded.
void requireOwnObject(ChatServices& chat, SQLite::Database& connection, const std::string& key,
                      std::int64_t userId) {
    // Only the presence of a size matters here; its value is not used. A missing object and one
    // uploaded by someone else get the same error.
    if (!chat.messages.ownedObjectSize(connection, key, userId))
        throw paramError("参数 avatar：文件不存在或不是你上传的");
}

Response page(GroupServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto size = social_rules::cursorSize(request, kGroupPageSize);
    // Without a cursor this is empty and the listing starts at the beginning; otherwise it is the
    // last id of the page before.
    const auto after = social_rules::idCursor(request);
    auto found = services.database.withConnection([&](SQLite::Database& connection) {
        return services.groups.page(connection, session.userId, size, after);
    });
    return success(social_rules::cursorAnswer(std::move(found)));
}

Response detail(GroupServices& services, ChatServices& chat, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto roomId = group_rules::roomParam(request);
    auto [record, members] = services.database.withConnection([&](Connection& connection) {
        // Throws for a room that is no group and for a caller who is not a member, so the record
        // is read only for members. The role is added to the record here because it depends on who
        // asks.
        const auto role = group_access::memberRole(services.chats, connection, roomId, session.userId);
        auto found = *services.groups.detail(connection, roomId);
        found["role"] = static_cast<int>(role);
        return std::pair(std::move(found), services.chats.memberIds(connection, roomId));
    });
    // Counted outside the database call, because being online is known to the hub and not to the
    // store. The caller is counted like the other members.
    std::int64_t online = 0;
    for (const auto member : members)
        online += chat.hub.isOnline(member) ? 1 : 0;
    record["onlineNum"] = online;
    return success(record);
}

// The creator owns the group; only the creator's friends are added. Nothing is created when none of
// them can be.
Response create(GroupServices& services, ChatServices& chat, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto body = request.jsonBody();
    const auto avatar = group_rules::avatarKey(body);
    const auto invited = social_rules::ids(body, "uidList");
    // Declared outside the lambda because the announcement and the answer need the room and its
    // members after the transaction.
    std::pair<std::int64_t, std::vector<std::int64_t>> created;
    // Held from before the transaction until the pushes are queued: they leave in commit order.
    const std::scoped_lock order(chat.publishOrder);
    services.database.transaction([&](SQLite::Database& connection) {
        requireOwnObject(chat, connection, avatar, session.userId);
        // Invited ids that are not friends are dropped silently; the request fails only when no
        // friend is left.
        const auto friends = services.friends.friendsAmong(connection, session.userId, invited);
        if (friends.empty())
            throw ApiError(ResultCode::INSERT_ERR, "没有可邀请的成员：所选用户都不是你的好友");
        const auto owner = services.friends.card(connection, session.userId);
        const auto now = chat.clock();
        // The group starts with a name made from the creator's nickname: "abc" gives "abc的群聊".
        const auto roomId = services.groups.create(
            connection, (*owner)["nickName"].get<std::string>() + std::string(kNameSuffix), avatar, now);
        services.members.add(connection, roomId, session.userId, ChatRoomRoleEnum::OWNER, now);
        // Starts with the creator, so the list is never empty, which the subtraction in the answer
        // relies on.
        std::vector<std::int64_t> joined{session.userId};
        // The creator already has a place as owner and is skipped here; a friend for whom add
        // answers false is left out of `joined` and so is not announced.
        for (const auto id : friends)
            if (id != session.userId &&
                services.members.add(connection, roomId, id, ChatRoomRoleEnum::MEMBER, now))
                joined.push_back(id);
        created = {roomId, std::move(joined)};
    });
    const auto& [roomId, joined] = created;
    // The same list is passed twice because in a new group the members and those who have just
    // joined are the same people.
    announceMemberChange(chat.hub, joined, roomId, joined, MemberChangeType::JOIN);
    // Answers how many friends were added, without the creator: three friends make `joined` four
    // long and the answer 3.
    return success(joined.size() - 1);
}

Response update(GroupServices& services, ChatServices& chat, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto roomId = group_rules::roomParam(request);
    // Parsed before the lock is taken, so a malformed body does not hold up other publishing.
    const auto change = group_rules::change(request.jsonBody());
    const std::scoped_lock order(chat.publishOrder);
    const auto members = services.database.transaction([&](Connection& connection) {
        group_access::requireOwner(services.chats, connection, roomId, session.userId);
        // Only a new picture needs the ownership check; its value is the object's key.
        if (change.field == GroupField::AVATAR)
            requireOwnObject(chat, connection, change.value.get<std::string>(), session.userId);
        services.groups.update(connection, roomId, change.field, change.value);
        // The ids are read with the change but used after the transaction, while the lock is still
        // held.
        return services.chats.memberIds(connection, roomId);
    });
    announceGroupChange(chat.hub, members, roomId);
    return success(1);
}

Response addFriendFlag(GroupServices& services, ChatServices& chat, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto roomId = group_rules::roomParam(request);
    const auto flag = request.pathParam("flag");
    // Compared as text, so "01" and "true" are refused, and the stored value below can only be 1
    // or 0.
    if (flag != "0" && flag != "1")
        throw paramError("参数 flag：应为 0 或 1");
    const std::scoped_lock order(chat.publishOrder);
    const auto members = services.database.transaction([&](Connection& connection) {
        group_access::requireOwner(services.chats, connection, roomId, session.userId);
        services.groups.update(connection, roomId, GroupField::ADDFRIEND_FLAG, flag == "1" ? 1 : 0);
        return services.chats.memberIds(connection, roomId);
    });
    announceGroupChange(chat.hub, members, roomId);
    return success();
}

} // namespace

// Joins the admin routes, the member routes and the ones listed below into one table. The handlers
// hold references to both service objects, which must outlive it.
RouteTable groupRoutes(GroupServices& services, ChatServices& chat) {
    auto& s = services;
    auto& c = chat;
    auto routes = groupAdminRoutes(services, chat);
    for (auto& route : groupMemberRoutes(services, chat))
        routes.push_back(std::move(route));
    // The word `page` also fits the `:roomId` pattern, so the literal route is listed ahead of it.
    // Where routes are tried in order, the reverse would take `page` for a room id.
    for (auto& route : RouteTable{
             {restinio::http_method_get(), "/chat/room/group/page",
              [&s](const Request& r) { return page(s, r); }},
             {restinio::http_method_get(), "/chat/room/group/:roomId",
              [&s, &c](const Request& r) { return detail(s, c, r); }},
             {restinio::http_method_post(), "/chat/room/group",
              [&s, &c](const Request& r) { return create(s, c, r); }},
             {restinio::http_method_put(), "/chat/room/group/:roomId",
              [&s, &c](const Request& r) { return update(s, c, r); }},
             {restinio::http_method_put(), "/chat/contact/notice/addFriend/:roomId/:flag",
              [&s, &c](const Request& r) { return addFriendFlag(s, c, r); }},
         })
        routes.push_back(std::move(route));
    return routes;
}

} // namespace lumivale::server
