/*
 * Reads and writes friendships and makes the private room in which a pair talks. A friendship is
 * two rows, one for each direction, so a user's list is a plain lookup by `user_id`, and both rows
 * are written and deleted together. befriend writes them and hands over to pairRoom, which reuses
 * the pair's room if there is one. These steps span several statements, so they depend on the
 * caller's transaction to stand or fall as one.
 */
#include "contact/friend_store.h"

#include "chat/chat_store.h"
#include "group/member_store.h"

#include <SQLiteCpp/Statement.h>
#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace lumivale::server {

namespace {

// cardOf reads these columns by position, 0 to 3, so a change of order here must be made there
// too. page also takes column 0 as its cursor.
constexpr std::string_view kCard = "u.id, u.nickname, u.avatar, u.user_type";

nlohmann::json cardOf(SQLite::Statement& row) {
    return {{"userId", std::to_string(row.getColumn(0).getInt64())},
            {"nickName", row.getColumn(1).getString()},
            {"avatar", row.getColumn(2).getString()},
            {"type", row.getColumn(3).getInt()}};
}

// Meant for COUNT(*) queries, which yield one row even when nothing matches. The parameters must
// be bound beforehand.
std::int64_t count(SQLite::Statement& query) {
    query.executeStep();
    return query.getColumn(0).getInt64();
}

} // namespace

// A user whose status is not 1 yields nothing, just like an unknown id, so callers treat both
// alike.
std::optional<nlohmann::json> FriendStore::card(SQLite::Database& connection, std::int64_t userId) const {
    SQLite::Statement query(connection,
                            fmt::format("SELECT {} FROM users u WHERE u.id = ? AND u.status = 1", kCard));
    query.bind(1, userId);
    if (!query.executeStep())
        return std::nullopt;
    return cardOf(query);
}

IdPage FriendStore::page(SQLite::Database& connection, std::int64_t userId, int size,
                         std::optional<std::int64_t> after) const {
    SQLite::Statement query(
        connection, fmt::format("SELECT {} FROM friendships f JOIN users u ON u.id = f.friend_id"
                                " WHERE f.user_id = ? AND f.friend_id > ? ORDER BY f.friend_id LIMIT ?",
                                kCard));
    query.bind(1, userId);
    // Without a cursor the list starts after 0, which lies below the positive user ids. Continuing
    // from an id instead of an offset means that friends added or removed between requests do not
    // shift later pages.
    query.bind(2, after.value_or(0));
    // One row more than asked for, 11 for a size of 10, makes it possible to detect a further page
    // without a count.
    query.bind(3, size + 1);
    IdPage page;
    // The body is empty because `take` does the work inside the condition, and its false ends the
    // loop.
    while (query.executeStep() && page.take(size, query.getColumn(0).getInt64(), cardOf(query))) {
    }
    return page;
}

// Matching is by substring (instr), so the word needs no escaping.
CountedPage FriendStore::search(SQLite::Database& connection, std::int64_t userId, const std::string& word,
                                PageNumber asked) const {
    // Both queries share this text, so the total and the rows follow the same filter. The
    // parameters are numbered because ?2 occurs several times, and an empty word lets all friends
    // through. SQLite's built-in lower folds ASCII letters only.
    constexpr std::string_view kWhere =
        "FROM friendships f JOIN users u ON u.id = f.friend_id WHERE f.user_id = ?1"
        " AND (?2 = '' OR instr(lower(u.nickname), lower(?2)) > 0"
        " OR instr(lower(u.username), lower(?2)) > 0)";
    SQLite::Statement total(connection, fmt::format("SELECT COUNT(*) {}", kWhere));
    SQLite::Statement rows(
        connection, fmt::format("SELECT {} {} ORDER BY u.nickname, u.id LIMIT ?3 OFFSET ?4", kCard, kWhere));
    for (auto* query : {&total, &rows}) {
        query->bind(1, userId);
        query->bind(2, word);
    }
    rows.bind(3, asked.size);
    rows.bind(4, asked.offset());
    CountedPage page;
    page.total = count(total);
    while (rows.executeStep())
        page.records.push_back(cardOf(rows));
    return page;
}

CountedPage FriendStore::searchUsers(SQLite::Database& connection, const std::string& word,
                                     PageNumber asked) const {
    // Names match by substring, but an id has to match in full: "42" finds user 42 by id and not
    // user 142.
    constexpr std::string_view kWhere =
        "FROM users u WHERE u.status = 1 AND (instr(lower(u.nickname), lower(?1)) > 0"
        " OR instr(lower(u.username), lower(?1)) > 0 OR CAST(u.id AS TEXT) = ?1)";
    SQLite::Statement total(connection, fmt::format("SELECT COUNT(*) {}", kWhere));
    SQLite::Statement rows(
        connection,
        fmt::format("SELECT u.id, u.username, u.nickname, u.avatar {} ORDER BY u.id LIMIT ?2 OFFSET ?3",
                    kWhere));
    total.bind(1, word);
    rows.bind(1, word);
    rows.bind(2, asked.size);
    rows.bind(3, asked.offset());
    CountedPage page;
    page.total = count(total);
    while (rows.executeStep())
        page.records.push_back({{"id", std::to_string(rows.getColumn(0).getInt64())},
                                {"username", rows.getColumn(1).getString()},
                                {"nickname", rows.getColumn(2).getString()},
                                {"avatar", rows.getColumn(3).getString()}});
    return page;
}

// Runs one check per id, so the cost grows with the list, and the result keeps the order of `ids`.
std::vector<std::int64_t> FriendStore::friendsAmong(SQLite::Database& connection, std::int64_t userId,
                                                    const std::vector<std::int64_t>& ids) const {
    const ChatStore chats;
    std::vector<std::int64_t> found;
    for (const auto id : ids)
        if (chats.areFriends(connection, userId, id))
            found.push_back(id);
    return found;
}

std::int64_t FriendStore::befriend(SQLite::Database& connection, std::int64_t a, std::int64_t b,
                                   RoomType roomType, std::int64_t now) const {
    SQLite::Statement friendship(
        connection, "INSERT OR IGNORE INTO friendships (user_id, friend_id, created_at) VALUES (?, ?, ?)");
    // For users 7 and 9 this writes (7, 9) and (9, 7). A row that would break a uniqueness
    // constraint is skipped, which leaves an existing friendship with its first `created_at`.
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        friendship.bind(1, from);
        friendship.bind(2, to);
        friendship.bind(3, now);
        friendship.exec();
        friendship.reset();
    }
    return pairRoom(connection, a, b, roomType, now);
}

std::int64_t FriendStore::pairRoom(SQLite::Database& connection, std::int64_t a, std::int64_t b,
                                   RoomType roomType, std::int64_t now) const {
    auto room = ChatStore().directRoom(connection, a, b);
    if (!room) {
        SQLite::Statement insert(connection, "INSERT INTO rooms (type, created_at) VALUES (?, ?)");
        insert.bind(1, static_cast<int>(roomType));
        insert.bind(2, now);
        insert.exec();
        // Must be read before the next insert on this connection, which could replace the value.
        room = connection.getLastInsertRowid();
        SQLite::Statement pair(connection,
                               "INSERT INTO direct_rooms (room_id, user_low, user_high) VALUES (?, ?, ?)");
        pair.bind(1, *room);
        // Storing the lower id first gives a pair one form: 9 and 7 become low 7 and high 9,
        // whichever of them applied.
        pair.bind(2, std::min(a, b));
        pair.bind(3, std::max(a, b));
        pair.exec();
    }
    const MemberStore members;
    // Runs for a reused room as well as for a new one.
    for (const auto user : {a, b})
        members.add(connection, *room, user, ChatRoomRoleEnum::MEMBER, now);
    return *room;
}

// One statement removes both directions, so the order of the two users does not matter. The room
// and its members are left alone, which lets pairRoom find them again later.
bool FriendStore::unfriend(SQLite::Database& connection, std::int64_t a, std::int64_t b) const {
    SQLite::Statement remove(connection, "DELETE FROM friendships WHERE (user_id = ?1 AND friend_id = ?2)"
                                         " OR (user_id = ?2 AND friend_id = ?1)");
    remove.bind(1, a);
    remove.bind(2, b);
    return remove.exec() > 0;
}

} // namespace lumivale::server
