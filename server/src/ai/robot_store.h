#pragma once

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <vector>

namespace lumivale::server {

// Robot accounts. Every call runs on a connection the caller holds.
class RobotStore {
public:
    // Enabled robots with `userId`, `nickname`, `nickName`, `username`, `avatar`.
    nlohmann::json robots(SQLite::Database& connection) const;
    // Those of `userIds` that are enabled robots, with `userId`, `nickname`, `avatar`; in the given order.
    std::vector<nlohmann::json> robotsAmong(SQLite::Database& connection,
                                            const std::vector<std::int64_t>& userIds) const;
};

} // namespace lumivale::server
