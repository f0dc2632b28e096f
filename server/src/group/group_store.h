#pragma once

#include "contact/social_rules.h"

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace lumivale::server {

// The settings of a group a request may change.
enum class GroupField { NAME, AVATAR, NOTICE, INVITE_PERMISSION, ADDFRIEND_FLAG };

// Group rooms and their settings. Every call runs on a connection the caller holds (inside its
// transaction); times are milliseconds since the epoch.
class GroupStore {
public:
    // The user's groups by room id after `after`: `roomId`, `name`, `avatar`.
    IdPage page(SQLite::Database& connection, std::int64_t userId, int size,
                std::optional<std::int64_t> after) const;
    // `roomId`, `groupName`, `avatar`, `hotFlag`, `allUserNum`, `createTime`, `addfriendFlag`,
    // `muteFlag`, `detail` with `notice` and `invitePermission`.
    std::optional<nlohmann::json> detail(SQLite::Database& connection, std::int64_t roomId) const;

    // A group room without members; answers its id.
    std::int64_t create(SQLite::Database& connection, const std::string& name, const std::string& avatar,
                        std::int64_t now) const;
    // `value` is text for the name, avatar and notice, a number otherwise.
    void update(SQLite::Database& connection, std::int64_t roomId, GroupField field,
                const nlohmann::json& value) const;
};

} // namespace lumivale::server
