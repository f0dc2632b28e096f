#include "seed/seed_store.h"

#include "model/message_type.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <string>
#include <utility>

namespace lumivale::server {

bool SeedStore::isApplied(SQLite::Database& connection, std::string_view seed) const {
    SQLite::Statement query(connection, "SELECT 1 FROM applied_seeds WHERE name = ?");
    query.bind(1, std::string(seed));
    return query.executeStep();
}

bool SeedStore::markApplied(SQLite::Database& connection, std::string_view seed, std::int64_t now) const {
    SQLite::Statement mark(connection,
                           "INSERT OR IGNORE INTO applied_seeds (name, applied_at) VALUES (?, ?)");
    mark.bind(1, std::string(seed));
    mark.bind(2, now);
    return mark.exec() == 1;
}

SeedStore::Id SeedStore::createRoom(SQLite::Database& connection, RoomType type, std::int64_t now) const {
    SQLite::Statement insert(connection, "INSERT INTO rooms (type, created_at) VALUES (?, ?)");
    insert.bind(1, static_cast<int>(type));
    insert.bind(2, now);
    insert.exec();
    return connection.getLastInsertRowid();
}

void SeedStore::addMember(SQLite::Database& connection, Id room, Id user, ChatRoomRoleEnum role,
                          std::int64_t now) const {
    SQLite::Statement insert(
        connection, "INSERT INTO room_members (room_id, user_id, role, joined_at) VALUES (?, ?, ?, ?)");
    insert.bind(1, room);
    insert.bind(2, user);
    insert.bind(3, static_cast<int>(role));
    insert.bind(4, now);
    insert.exec();
}

SeedStore::Id SeedStore::befriend(SQLite::Database& connection, Id a, Id b, std::int64_t now) const {
    SQLite::Statement friendship(connection,
                                 "INSERT INTO friendships (user_id, friend_id, created_at) VALUES (?, ?, ?)");
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        friendship.bind(1, from);
        friendship.bind(2, to);
        friendship.bind(3, now);
        friendship.exec();
        friendship.reset();
    }
    const Id room = createRoom(connection, RoomType::SELF, now);
    SQLite::Statement pair(connection,
                           "INSERT INTO direct_rooms (room_id, user_low, user_high) VALUES (?, ?, ?)");
    pair.bind(1, room);
    pair.bind(2, std::min(a, b));
    pair.bind(3, std::max(a, b));
    pair.exec();
    addMember(connection, room, a, ChatRoomRoleEnum::MEMBER, now);
    addMember(connection, room, b, ChatRoomRoleEnum::MEMBER, now);
    return room;
}

SeedStore::Id SeedStore::createGroup(SQLite::Database& connection, std::string_view name,
                                     std::string_view notice, std::int64_t now) const {
    const Id room = createRoom(connection, RoomType::GROUP, now);
    SQLite::Statement insert(connection, "INSERT INTO group_rooms (room_id, name, notice) VALUES (?, ?, ?)");
    insert.bind(1, room);
    insert.bind(2, std::string(name));
    insert.bind(3, std::string(notice));
    insert.exec();
    return room;
}

void SeedStore::postText(SQLite::Database& connection, Id room, Id from, std::string_view content,
                         std::int64_t sendTime) const {
    SQLite::Statement insert(
        connection,
        "INSERT INTO messages (room_id, from_uid, type, content, send_time) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, room);
    insert.bind(2, from);
    insert.bind(3, static_cast<int>(MessageType::TEXT));
    insert.bind(4, std::string(content));
    insert.bind(5, sendTime);
    insert.exec();
}

} // namespace lumivale::server
