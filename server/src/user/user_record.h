#pragma once

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace lumivale::server {

// The signed-in user's own record, with `isPasswordVerified`; nothing when the user is gone.
std::optional<nlohmann::json> ownRecord(SQLite::Database& connection, std::int64_t userId);

// What anybody signed in may see of a user.
std::optional<nlohmann::json> publicProfile(SQLite::Database& connection, std::int64_t userId);

} // namespace lumivale::server
