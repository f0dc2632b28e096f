/*
 * Handles the friend list, searches among friends and among all users, the friendship check and
 * deletion. Each handler authenticates and parses its input before it asks for a connection, so
 * malformed input costs no query. Friends get their presence from the push hub once the query has
 * returned; results of the user search carry none. Only deletion writes, and it does so in a
 * transaction.
 */
#include "contact/friend_routes.h"

#include "chat/message_rules.h"
#include "contact/active_status.h"
#include "http/api_error.h"
#include "http/envelope.h"

#include <algorithm>

namespace lumivale::server {

namespace {

constexpr int kFriendPageSize = 10;

Response page(ContactServices& services, ChatServices& chat, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto size = social_rules::cursorSize(request, kFriendPageSize);
    const auto after = social_rules::idCursor(request);
    auto found = services.database.withConnection([&](SQLite::Database& connection) {
        return services.friends.page(connection, session.userId, size, after);
    });
    // Presence lives in the hub and not in the database, so it is added to the finished page. This
    // works because friend cards carry `userId` as a string.
    markActive(found.list, chat.hub);
    return success(social_rules::cursorAnswer(std::move(found)));
}

Response searchFriends(ContactServices& services, ChatServices& chat, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto asked = social_rules::pathPage(request);
    const auto word = social_rules::keyWord(request.jsonBody());
    auto found = services.database.withConnection([&](SQLite::Database& connection) {
        return services.friends.search(connection, session.userId, word, asked);
    });
    markActive(found.records, chat.hub);
    return success(social_rules::numberAnswer(std::move(found), asked));
}

Response searchUsers(ContactServices& services, const Request& request) {
    services.authenticator.require(request);
    const auto asked = social_rules::pathPage(request);
    const auto word = social_rules::keyWord(request.jsonBody());
    // The friend search takes an empty word to mean all friends. Here it would match every user
    // with status 1, so it is refused.
    if (word.empty())
        throw paramError("参数 keyWord：不能为空");
    auto found = services.database.withConnection(
        [&](SQLite::Database& connection) { return services.friends.searchUsers(connection, word, asked); });
    // These records name the user `id`, not `userId`, so passing them to markActive would throw.
    return success(social_rules::numberAnswer(std::move(found), asked));
}

Response check(ContactServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto ids = social_rules::ids(request.jsonBody(), "uidList");
    const auto friends = services.database.withConnection([&](SQLite::Database& connection) {
        return services.friends.friendsAmong(connection, session.userId, ids);
    });
    auto checked = nlohmann::json::array();
    // Walks the requested ids and not the friends found, so the answer keeps their order and
    // includes those who are not friends. For ids 5 and 8 with only 8 a friend, `isFriend` is 0,
    // then 1.
    for (const auto id : ids)
        checked.push_back(
            {{"uid", std::to_string(id)},
             {"isFriend", std::find(friends.begin(), friends.end(), id) != friends.end() ? 1 : 0}});
    return success({{"checkedList", std::move(checked)}});
}

// Both sides stop being friends; the deleter's conversation is hidden, the other's stays with
// `selfExist` 0. History is kept, so befriending again brings it back.
Response remove(ContactServices& services, ChatServices& chat, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto userId = message_rules::pathId("userId", request.pathParam("userId"));
    services.database.transaction([&](SQLite::Database& connection) {
        // False means that no friendship row was deleted; throwing here leaves before the
        // conversation is touched.
        if (!services.friends.unfriend(connection, session.userId, userId))
            throw ApiError(ResultCode::DELETE_NOEXIST_ERR, "对方不是你的好友");
        // A pair without a direct room has nothing to hide, and the deletion still succeeds.
        if (const auto room = chat.chats.directRoom(connection, session.userId, userId))
            chat.chats.hideContact(connection, session.userId, *room);
    });
    return success(1);
}

} // namespace

// The page path has two forms: GET walks the list by cursor, while POST takes page and size in the
// path and searches by keyword.
RouteTable friendRoutes(ContactServices& services, ChatServices& chat) {
    auto& s = services;
    auto& c = chat;
    return {
        {restinio::http_method_get(), "/chat/user/friend/page",
         [&s, &c](const Request& r) { return page(s, c, r); }},
        {restinio::http_method_post(), "/chat/user/friend/page/:page/:size",
         [&s, &c](const Request& r) { return searchFriends(s, c, r); }},
        {restinio::http_method_post(), "/chat/user/friend/user/:page/:size",
         [&s](const Request& r) { return searchUsers(s, r); }},
        {restinio::http_method_post(), "/chat/user/friend/check",
         [&s](const Request& r) { return check(s, r); }},
        {restinio::http_method_delete(), "/chat/user/friend/:userId",
         [&s, &c](const Request& r) { return remove(s, c, r); }},
    };
}

} // namespace lumivale::server
