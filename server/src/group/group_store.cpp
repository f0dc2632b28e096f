/*
 * Reads and writes group rooms, whose data is split between a general rooms row and a group_rooms
 * row sharing its id. Creation writes both rows, detail joins them again, and an update touches
 * group_rooms alone. The store keeps no state and opens no transaction, so the atomicity of
 * several statements rests on the caller. Members are merely read here, to find a user's groups
 * and to count heads.
 */
#include "group/group_store.h"

#include "model/room_type.h"

#include <SQLiteCpp/Statement.h>
#include <fmt/format.h>

#include <string_view>

namespace lumivale::server {

namespace {

// Column names come only from here, never from input.
std::string_view column(GroupField field) {
    switch (field) {
    case GroupField::NAME:
        return "name";
    case GroupField::AVATAR:
        return "avatar";
    case GroupField::NOTICE:
        return "notice";
    case GroupField::INVITE_PERMISSION:
        return "invite_permission";
    case GroupField::ADDFRIEND_FLAG:
        return "addfriend_flag";
    }
    // The switch has no default and covers the listed enumerators, so this line serves values
    // outside them.
    return "name";
}

} // namespace

// Pages by the last room id seen instead of an offset, so joining or leaving a group between two
// requests doesn't shift the rows of the next page.
IdPage GroupStore::page(SQLite::Database& connection, std::int64_t userId, int size,
                        std::optional<std::int64_t> after) const {
    SQLite::Statement query(connection, R"sql(
SELECT g.room_id, g.name, g.avatar FROM room_members m JOIN group_rooms g ON g.room_id = m.room_id
WHERE m.user_id = ? AND m.room_id > ? ORDER BY m.room_id LIMIT ?)sql");
    query.bind(1, userId);
    query.bind(2, after.value_or(0));
    // Asks for one row beyond the page to learn whether more follow: a size of 20 reads up to 21
    // rows. The loop ends when the rows run out or take answers false.
    query.bind(3, size + 1);
    IdPage page;
    while (query.executeStep() && page.take(size, query.getColumn(0).getInt64(),
                                            {{"roomId", query.getColumn(0).getInt64()},
                                             {"name", query.getColumn(1).getString()},
                                             {"avatar", query.getColumn(2).getString()}})) {
    }
    return page;
}

// Answers nullopt when either row is missing, as for a room that isn't a group. A dissolved group
// still has a detail, with allUserNum 0, because the count is a subquery and not a join. The
// member routes read hotFlag and detail.invitePermission by these key names, so renaming a key
// breaks them too.
std::optional<nlohmann::json> GroupStore::detail(SQLite::Database& connection, std::int64_t roomId) const {
    SQLite::Statement query(connection, R"sql(
SELECT g.name, g.avatar, r.hot_flag, r.created_at, g.addfriend_flag, g.mute_flag, g.notice, g.invite_permission,
       (SELECT COUNT(*) FROM room_members m WHERE m.room_id = g.room_id)
FROM group_rooms g JOIN rooms r ON r.id = g.room_id WHERE g.room_id = ?)sql");
    query.bind(1, roomId);
    if (!query.executeStep())
        return std::nullopt;
    return nlohmann::json{
        {"roomId", roomId},
        {"groupName", query.getColumn(0).getString()},
        {"avatar", query.getColumn(1).getString()},
        {"hotFlag", query.getColumn(2).getInt()},
        {"createTime", query.getColumn(3).getInt64()},
        {"addfriendFlag", query.getColumn(4).getInt()},
        {"muteFlag", query.getColumn(5).getInt()},
        {"detail",
         {{"notice", query.getColumn(6).getString()}, {"invitePermission", query.getColumn(7).getInt()}}},
        {"allUserNum", query.getColumn(8).getInt64()},
    };
}

std::int64_t GroupStore::create(SQLite::Database& connection, const std::string& name,
                                const std::string& avatar, std::int64_t now) const {
    SQLite::Statement room(connection, "INSERT INTO rooms (type, created_at) VALUES (?, ?)");
    room.bind(1, static_cast<int>(RoomType::GROUP));
    room.bind(2, now);
    room.exec();
    // Read before the next insert, which may replace the connection's last row id.
    const auto id = connection.getLastInsertRowid();
    // Columns not named here take their defaults from the schema.
    SQLite::Statement group(connection, "INSERT INTO group_rooms (room_id, name, avatar) VALUES (?, ?, ?)");
    group.bind(1, id);
    group.bind(2, name);
    group.bind(3, avatar);
    group.exec();
    return id;
}

void GroupStore::update(SQLite::Database& connection, std::int64_t roomId, GroupField field,
                        const nlohmann::json& value) const {
    // A column name can't be a bound parameter, so it is formatted in; the value is still bound.
    SQLite::Statement update(connection,
                             fmt::format("UPDATE group_rooms SET {} = ? WHERE room_id = ?", column(field)));
    // The JSON type picks the SQL type. A null or an object throws in get, before anything is
    // written. An unknown room updates no row and raises no error.
    if (value.is_string())
        update.bind(1, value.get<std::string>());
    else
        update.bind(1, value.get<std::int64_t>());
    update.bind(2, roomId);
    update.exec();
}

} // namespace lumivale::server
