#pragma once

#include "model/chat_room_role.h"
#include "model/message_type.h"
#include "model/room_type.h"
#include "storage/connection.h"

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace lumivale::server {

// The rows the demo world is made of besides its accounts and versions. Every call runs on a
// connection the caller holds (inside its transaction); times are milliseconds since the epoch.
class SeedStore {
public:
    using Id = std::int64_t;

    bool isApplied(SQLite::Database& connection, std::string_view seed) const;
    // Answers false when the seed was already applied.
    bool markApplied(SQLite::Database& connection, std::string_view seed, std::int64_t now) const;

    void addMember(SQLite::Database& connection, Id room, Id user, ChatRoomRoleEnum role,
                   std::int64_t now) const;
    // Friends in both directions, with their one-to-one room; answers the room.
    Id befriend(SQLite::Database& connection, Id a, Id b, std::int64_t now) const;
    Id createGroup(SQLite::Database& connection, std::string_view name, std::string_view notice,
                   std::int64_t now) const;
    void postText(Connection& connection, Id room, Id from, std::string_view content,
                  std::int64_t sendTime) const;
    // Any message, with the members' conversations brought up to it; answers its id.
    Id post(Connection& connection, Id room, Id from, MessageType type, std::string_view content,
            const nlohmann::json& body, std::int64_t sendTime) const;
    // A room of a user and a robot.
    Id createAiRoom(SQLite::Database& connection, Id user, Id robot, std::int64_t now) const;
    // An object file with its row; the file is written at once (the seed runs before serving).
    void putObject(SQLite::Database& connection, const std::filesystem::path& file, std::string_view key,
                   Id owner, std::string_view contentType, std::string_view bytes, std::int64_t now) const;
};

} // namespace lumivale::server
