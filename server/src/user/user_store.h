#pragma once

#include "util/clock.h"

#include "storage/connection.h"

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumivale::server {

// The profile fields a user may change.
enum class ProfileField { NICKNAME, SLOGAN, GENDER, BIRTHDAY };

// Users as people see them: records, profiles and pictures. Every call runs on a connection the caller
// holds (inside its transaction).
class UserStore {
public:
    explicit UserStore(Clock clock)
        : m_clock(std::move(clock)) {}

    // The signed-in user's own record, with `isPasswordVerified`; nothing when the user is gone.
    std::optional<nlohmann::json> ownRecord(Connection& connection, std::int64_t userId) const;
    // What anybody signed in may see of a user.
    std::optional<nlohmann::json> publicProfile(Connection& connection, std::int64_t userId) const;

    void updateProfile(SQLite::Database& connection, std::int64_t userId,
                       const std::vector<std::pair<ProfileField, std::string>>& changes) const;
    // `key`: the picture's object key.
    void setAvatar(SQLite::Database& connection, std::int64_t userId, const std::string& key) const;

private:
    Clock m_clock;
};

} // namespace lumivale::server
