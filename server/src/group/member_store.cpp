/*
 * Keeps the rows that say who is in a room and in which role, and reads them as full lists, pages
 * or counts. Writers report through their answers whether a row really changed, so callers can
 * tell a new member from an existing one without asking first. Adding a member also restores the
 * user's conversation through ChatStore, while removing one leaves conversations alone. The store
 * holds no state of its own.
 */
#include "group/member_store.h"

#include "chat/chat_store.h"

#include <SQLiteCpp/Statement.h>

namespace lumivale::server {

// The order rests on the role numbers, where smaller means higher; ties go by join time, then user
// id, which keeps the order stable for people invited together. User ids go out as text, and role
// and roleType carry the same column.
nlohmann::json MemberStore::all(SQLite::Database& connection, std::int64_t roomId) const {
    SQLite::Statement query(connection, R"sql(
SELECT u.id, u.nickname, u.username, u.avatar, m.role FROM room_members m JOIN users u ON u.id = m.user_id
WHERE m.room_id = ? ORDER BY m.role, m.joined_at, u.id)sql");
    query.bind(1, roomId);
    auto list = nlohmann::json::array();
    while (query.executeStep())
        list.push_back({{"userId", std::to_string(query.getColumn(0).getInt64())},
                        {"nickName", query.getColumn(1).getString()},
                        {"username", query.getColumn(2).getString()},
                        {"avatar", query.getColumn(3).getString()},
                        {"role", query.getColumn(4).getInt()},
                        {"roleType", query.getColumn(4).getInt()}});
    return list;
}

IdPage MemberStore::page(SQLite::Database& connection, std::int64_t roomId, int size,
                         std::optional<std::int64_t> after) const {
    SQLite::Statement query(connection, R"sql(
SELECT u.id, u.nickname, u.avatar, m.role FROM room_members m JOIN users u ON u.id = m.user_id
WHERE m.room_id = ? AND m.user_id > ? ORDER BY m.user_id LIMIT ?)sql");
    query.bind(1, roomId);
    query.bind(2, after.value_or(0));
    // The extra row shows whether another page follows, as in GroupStore::page.
    query.bind(3, size + 1);
    IdPage page;
    while (query.executeStep() && page.take(size, query.getColumn(0).getInt64(),
                                            {{"userId", std::to_string(query.getColumn(0).getInt64())},
                                             {"nickName", query.getColumn(1).getString()},
                                             {"avatar", query.getColumn(2).getString()},
                                             {"roleType", query.getColumn(3).getInt()}})) {
    }
    return page;
}

std::int64_t MemberStore::count(SQLite::Database& connection, std::int64_t roomId) const {
    SQLite::Statement query(connection, "SELECT COUNT(*) FROM room_members WHERE room_id = ?");
    query.bind(1, roomId);
    // COUNT yields a row even for an empty room, so the result of the step needs no test.
    query.executeStep();
    return query.getColumn(0).getInt64();
}

// An existing membership is left as it is: adding an admin again as MEMBER changes neither role
// nor join time.
bool MemberStore::add(SQLite::Database& connection, std::int64_t roomId, std::int64_t userId,
                      ChatRoomRoleEnum role, std::int64_t now) const {
    SQLite::Statement insert(connection,
                             "INSERT OR IGNORE INTO room_members (room_id, user_id, role, joined_at)"
                             " VALUES (?, ?, ?, ?)");
    insert.bind(1, roomId);
    insert.bind(2, userId);
    insert.bind(3, static_cast<int>(role));
    insert.bind(4, now);
    // An ignored insert changes 0 rows, which is how an existing member shows up as false.
    const bool added = insert.exec() > 0;
    // Runs for existing members as well, so inviting them again brings back their conversation
    // even though the answer is false.
    ChatStore().restoreContact(connection, userId, roomId, now);
    return added;
}

// Answers false when there was no such membership, which is not an error.
bool MemberStore::remove(SQLite::Database& connection, std::int64_t roomId, std::int64_t userId) const {
    SQLite::Statement remove(connection, "DELETE FROM room_members WHERE room_id = ? AND user_id = ?");
    remove.bind(1, roomId);
    remove.bind(2, userId);
    return remove.exec() > 0;
}

std::vector<std::int64_t> MemberStore::removeAll(Connection& connection, std::int64_t roomId) const {
    // Must come before the DELETE, after which the list would be empty and nobody could be told.
    auto members = ChatStore().memberIds(connection, roomId);
    SQLite::Statement remove(connection, "DELETE FROM room_members WHERE room_id = ?");
    remove.bind(1, roomId);
    remove.exec();
    return members;
}

// The old role is part of the WHERE clause, so check and change are one statement: promoting from
// MEMBER to ADMIN leaves an owner or a non-member untouched and answers false.
bool MemberStore::changeRole(SQLite::Database& connection, std::int64_t roomId, std::int64_t userId,
                             ChatRoomRoleEnum from, ChatRoomRoleEnum to) const {
    SQLite::Statement update(
        connection, "UPDATE room_members SET role = ? WHERE room_id = ? AND user_id = ? AND role = ?");
    update.bind(1, static_cast<int>(to));
    update.bind(2, roomId);
    update.bind(3, userId);
    update.bind(4, static_cast<int>(from));
    return update.exec() > 0;
}

} // namespace lumivale::server
