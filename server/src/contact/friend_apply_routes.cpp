/*
 * Handles friend applications over HTTP: listing, counting, applying, accepting and rejecting.
 * Each decision is checked and written in one database transaction, and pushes go out only after
 * it returns, so an error thrown inside it announces nothing. Applying and accepting meet in
 * befriend, which makes the friendship and its room and collects what must be told.
 * announceFriendship then sends that as a greeting message followed by a notice to each side.
 */
#include "contact/friend_routes.h"

#include "chat/message_publisher.h"
#include "chat/message_rules.h"
#include "http/api_error.h"
#include "http/envelope.h"
#include "model/message_type.h"
#include "model/user_type.h"
#include "push/push_type.h"

#include <fmt/format.h>

#include <mutex>
#include <utility>
#include <vector>

namespace lumivale::server {

namespace {

constexpr int kApplyPageSize = 10;
constexpr std::size_t kMaxGreeting = 50;
constexpr std::string_view kFriendsNow = "我们已经是好友了，开始聊天吧";

ApiError noApplication() {
    return ApiError(ResultCode::DELETE_NOEXIST_ERR, "好友申请不存在");
}

std::string greeting(const JsonObject& body) {
    auto msg = social_rules::trimmed(body.optional<std::string>("msg").value_or(""));
    // A missing `msg` becomes an empty text and is refused like a blank one, so a greeting is
    // mandatory. Both limits apply to what trimming leaves, and that trimmed text is also what
    // gets stored.
    if (msg.empty() || message_rules::characters(msg) > kMaxGreeting)
        throw paramError(fmt::format("参数 msg：申请理由应为 1 到 {} 个字符", kMaxGreeting));
    return msg;
}

// Whom the friendship greets and from whom, and the accepted application as each of the two is told of
// it; answered by the transaction that made it.
struct NewFriendship {
    std::int64_t room = 0;
    // Becomes the sender of the greeting message: the robot when one was applied to, otherwise the
    // user whose request completed the pair.
    std::int64_t accepter = 0;
    // Recipient id and payload. They are built inside the transaction because each payload carries
    // an unread count read on its connection.
    std::vector<std::pair<std::int64_t, nlohmann::json>> notices;
};

// The application notice of a settled application: `uid` is the other side, `status` how it ended.
nlohmann::json settledNotice(ApplyStore& applies, SQLite::Database& connection, std::int64_t applyId,
                             std::int64_t recipient, std::int64_t other) {
    return {{"applyId", applyId},
            {"uid", std::to_string(other)},
            {"status", static_cast<int>(ChatApplyStatusType::Argee)},
            {"unReadCount", applies.unread(connection, recipient)}};
}

// The application must be settled before this call, since the notices count unread applications
// and settling is what takes this one out. The order of the two users matters too: with applicant
// 7 and accepter 9, user 7 is sent `uid` "9" and user 9 is sent "7". If either user has no card,
// the exception leaves before any friendship is written.
NewFriendship befriend(ContactServices& services, ChatServices& chat, SQLite::Database& connection,
                       std::int64_t applyId, std::int64_t applicant, std::int64_t accepter) {
    const auto from = services.friends.card(connection, applicant);
    const auto to = services.friends.card(connection, accepter);
    if (!from || !to)
        throw ApiError(ResultCode::SELECT_ERR, "用户不存在或已停用");
    const auto robot = static_cast<int>(UserType::ROBOT);
    // A robot on either side is enough. The type counts only when a room is created; a pair that
    // already has a direct room keeps that room as it is.
    const auto type = (*from)["type"] == robot || (*to)["type"] == robot ? RoomType::AI_CHAT : RoomType::SELF;
    return {
        .room = services.friends.befriend(connection, applicant, accepter, type, chat.clock()),
        .accepter = accepter,
        .notices = {{applicant, settledNotice(services.applies, connection, applyId, applicant, accepter)},
                    {accepter, settledNotice(services.applies, connection, applyId, accepter, applicant)}}};
}

// After the commit. The greeting is a message of its own, so both sides see the conversation at once;
// then both sides (every device) hear that the application was accepted, so their friend lists follow.
// The notice carries no sender: the greeting is what raises a notification.
void announceFriendship(ChatServices& chat, const NewFriendship& friendship) {
    publishMessage(chat, NewMessage{.roomId = friendship.room,
                                    .fromUid = friendship.accepter,
                                    .type = static_cast<int>(MessageType::SYSTEM),
                                    .content = std::string(kFriendsNow),
                                    .body = nullptr,
                                    .sendTime = 0,
                                    .clientId = std::nullopt});
    // Taken only after the greeting, because publishing a message takes this mutex itself. Holding
    // it across the loop keeps the two notices together among pushes made under the same lock.
    const std::scoped_lock order(chat.publishOrder);
    for (const auto& [userId, notice] : friendship.notices)
        chat.hub.sendToUser(userId, PushType::APPLY, notice);
}

Response received(ContactServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto asked = social_rules::queryPage(request, kApplyPageSize);
    auto found = services.database.transaction([&](SQLite::Database& connection) {
        auto page = services.applies.received(connection, session.userId, asked);
        std::vector<std::int64_t> shown;
        for (const auto& record : page.records)
            shown.push_back(record["applyId"].get<std::int64_t>());
        // Only the applications on this page are marked, after the page has been read. With 23
        // unread applications and a page of 10, the first request leaves 13 unread.
        services.applies.markRead(connection, session.userId, shown);
        return page;
    });
    return success(social_rules::numberAnswer(std::move(found), asked));
}

Response unread(ContactServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto count = services.database.withConnection(
        [&](SQLite::Database& connection) { return services.applies.unread(connection, session.userId); });
    return success({{"unReadCount", count}});
}

// A robot accepts at once, and so does applying to someone whose own application is pending: either
// way the pair become friends. Otherwise the application waits and its target is told.
Response apply(ContactServices& services, ChatServices& chat, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto body = request.jsonBody();
    const auto target = social_rules::id(body, "targetUid");
    const auto msg = greeting(body);
    if (target == session.userId)
        throw paramError("参数 targetUid：不能向自己发起好友申请");
    // The transaction fills exactly one of these two: `friendship` when the pair became friends,
    // `notice` when the application has to wait. The code after it branches on `friendship` alone.
    std::optional<NewFriendship> friendship;
    nlohmann::json notice;
    // A waiting application is announced in commit order; a friendship's greeting takes the order itself.
    std::unique_lock order(chat.publishOrder);
    services.database.transaction([&](SQLite::Database& connection) {
        const auto card = services.friends.card(connection, target);
        if (!card)
            throw ApiError(ResultCode::SELECT_ERR, "用户不存在或已停用");
        if (chat.chats.areFriends(connection, session.userId, target))
            throw ApiError(ResultCode::INSERT_ERR, "你们已经是好友了");
        const auto now = chat.clock();
        // Looked up before anything is submitted, so crossed applications do not leave a second
        // pending row. If 7 applied to 9 and 9 now applies to 7, the row of 7 is settled with 7 as
        // applicant and 9 as accepter, and the new greeting text is not stored.
        if (const auto theirs = services.applies.pending(connection, target, session.userId)) {
            services.applies.settle(connection, *theirs, ChatApplyStatusType::Argee, now);
            friendship = befriend(services, chat, connection, *theirs, target, session.userId);
            return;
        }
        const auto id = services.applies.submit(connection, session.userId, target, msg, now);
        // The application to a robot is submitted first all the same, because befriend needs its
        // id for the notices. It is settled at once, so it never stays pending once the
        // transaction is over.
        if ((*card)["type"] == static_cast<int>(UserType::ROBOT)) {
            services.applies.settle(connection, id, ChatApplyStatusType::Argee, now);
            friendship = befriend(services, chat, connection, id, session.userId, target);
            return;
        }
        const auto from = services.friends.card(connection, session.userId);
        // The unread count belongs to the target and already includes this application, which was
        // submitted on the same connection. `sendTime` equals the `created_at` just stored.
        notice = {{"applyId", id},
                  {"uid", std::to_string(session.userId)},
                  {"status", static_cast<int>(ChatApplyStatusType::Load)},
                  {"msg", msg},
                  {"unReadCount", services.applies.unread(connection, target)},
                  {"fromUser", *from},
                  {"message", {{"content", msg}, {"sendTime", now}}}};
    });
    if (!friendship) {
        chat.hub.sendToUser(target, PushType::APPLY, notice);
        return success();
    }
    // announceFriendship locks `publishOrder` again, so this hold has to end first or the thread
    // would wait for itself.
    order.unlock();
    announceFriendship(chat, *friendship);
    return success();
}

// Only the applicant's target decides, and only once.
FriendApplication decidable(ContactServices& services, SQLite::Database& connection, std::int64_t applyId,
                            std::int64_t userId) {
    const auto application = services.applies.find(connection, applyId);
    // An application addressed to someone else gets the same answer as a missing one, so the reply
    // does not reveal that the id exists.
    if (!application || application->targetId != userId)
        throw noApplication();
    if (application->status != ChatApplyStatusType::Load)
        throw ApiError(ResultCode::INSERT_ERR, "该好友申请已处理");
    return *application;
}

Response accept(ContactServices& services, ChatServices& chat, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto applyId = social_rules::id(request.jsonBody(), "applyId");
    // Check and settlement share one transaction, and decidable has already thrown for a decided
    // application, so the result of settle is not consulted. The applicant comes from the stored
    // row; the request supplies only the application id.
    const auto friendship = services.database.transaction([&](SQLite::Database& connection) {
        const auto application = decidable(services, connection, applyId, session.userId);
        services.applies.settle(connection, applyId, ChatApplyStatusType::Argee, chat.clock());
        return befriend(services, chat, connection, applyId, application.userId, session.userId);
    });
    announceFriendship(chat, friendship);
    return success();
}

Response reject(ContactServices& services, ChatServices& chat, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto applyId = social_rules::id(request.jsonBody(), "applyId");
    // Nothing is pushed on a rejection, so this route does not tell the applicant. `chat` is used
    // here only for its clock.
    services.database.transaction([&](SQLite::Database& connection) {
        decidable(services, connection, applyId, session.userId);
        services.applies.settle(connection, applyId, ChatApplyStatusType::Reject, chat.clock());
    });
    return success();
}

} // namespace

// Three handlers share one path and differ by verb: POST applies, PUT accepts and DELETE rejects.
RouteTable friendApplyRoutes(ContactServices& services, ChatServices& chat) {
    auto& s = services;
    auto& c = chat;
    return {
        {restinio::http_method_get(), "/chat/user/friend/apply/page",
         [&s](const Request& r) { return received(s, r); }},
        {restinio::http_method_get(), "/chat/user/friend/apply/unread",
         [&s](const Request& r) { return unread(s, r); }},
        {restinio::http_method_post(), "/chat/user/friend/apply",
         [&s, &c](const Request& r) { return apply(s, c, r); }},
        {restinio::http_method_put(), "/chat/user/friend/apply",
         [&s, &c](const Request& r) { return accept(s, c, r); }},
        {restinio::http_method_delete(), "/chat/user/friend/apply",
         [&s, &c](const Request& r) { return reject(s, c, r); }},
    };
}

} // namespace lumivale::server
