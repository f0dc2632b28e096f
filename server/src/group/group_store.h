#pragma once

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include <cstdint>

namespace lumivale::server {

// Group rooms as their members see them. Every call runs on a connection the caller holds.
class GroupStore {
public:
    // `userId`, `nickName`, `username`, `avatar`, `role`; owner first, then admins, then members.
    nlohmann::json members(SQLite::Database& connection, std::int64_t roomId) const;
};

} // namespace lumivale::server
