#pragma once

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <vector>

namespace lumivale::server {

// Who hears of a user's presence. Calls run on a connection the caller holds.
class PresenceStore {
public:
    // The user's friends and the members of the user's groups, each once.
    std::vector<std::int64_t> peersOf(SQLite::Database& connection, std::int64_t userId) const;
};

} // namespace lumivale::server
