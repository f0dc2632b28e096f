#pragma once

#include "contact/social_rules.h"
#include "model/chat_room_role.h"
#include "storage/connection.h"

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace lumivale::server {

// Who is in a room and in which role. Every call runs on a connection the caller holds (inside its
// transaction); times are milliseconds since the epoch.
class MemberStore {
public:
    // Every member: `userId`, `nickName`, `username`, `avatar`, `role` and `roleType`; owner first, then
    // admins, then members.
    nlohmann::json all(SQLite::Database& connection, std::int64_t roomId) const;
    // Members by user id after `after`: `userId`, `nickName`, `avatar`, `roleType`.
    IdPage page(SQLite::Database& connection, std::int64_t roomId, int size,
                std::optional<std::int64_t> after) const;
    std::int64_t count(SQLite::Database& connection, std::int64_t roomId) const;

    // Makes the user a member with a visible conversation; answers false when already one.
    bool add(SQLite::Database& connection, std::int64_t roomId, std::int64_t userId, ChatRoomRoleEnum role,
             std::int64_t now) const;
    bool remove(SQLite::Database& connection, std::int64_t roomId, std::int64_t userId) const;
    // Empties the room; answers who was in it. Conversations stay, so history can still be read.
    std::vector<std::int64_t> removeAll(Connection& connection, std::int64_t roomId) const;
    // Answers false unless the user held role `from`.
    bool changeRole(SQLite::Database& connection, std::int64_t roomId, std::int64_t userId,
                    ChatRoomRoleEnum from, ChatRoomRoleEnum to) const;
};

} // namespace lumivale::server
