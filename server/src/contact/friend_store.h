#pragma once

#include "contact/social_rules.h"
#include "model/room_type.h"

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumivale::server {

// Friendships and the people one may befriend. Every call runs on a connection the caller holds (inside
// its transaction); times are milliseconds since the epoch.
class FriendStore {
public:
    // `userId`, `nickName`, `avatar`, `type` of an account that is not disabled.
    std::optional<nlohmann::json> card(SQLite::Database& connection, std::int64_t userId) const;

    // The user's friends as cards, by id, after the friend id `after`.
    IdPage page(SQLite::Database& connection, std::int64_t userId, int size,
                std::optional<std::int64_t> after) const;
    // The user's friends whose nickname or username holds `word` (all when empty).
    CountedPage search(SQLite::Database& connection, std::int64_t userId, const std::string& word,
                       PageNumber asked) const;
    // Accounts whose nickname or username holds `word`, or whose id it is: `id`, `username`,
    // `nickname`, `avatar`.
    CountedPage searchUsers(SQLite::Database& connection, const std::string& word, PageNumber asked) const;
    // Those of `ids` the user has as friends.
    std::vector<std::int64_t> friendsAmong(SQLite::Database& connection, std::int64_t userId,
                                           const std::vector<std::int64_t>& ids) const;

    // The one room of a pair (kept from earlier, else a new one of `roomType`) with both as members and
    // both conversations visible; answers it.
    std::int64_t pairRoom(SQLite::Database& connection, std::int64_t a, std::int64_t b, RoomType roomType,
                          std::int64_t now) const;
    // Friends both ways, with their pair room; answers the room.
    std::int64_t befriend(SQLite::Database& connection, std::int64_t a, std::int64_t b, RoomType roomType,
                          std::int64_t now) const;
    // Ends the friendship both ways; answers whether there was one.
    bool unfriend(SQLite::Database& connection, std::int64_t a, std::int64_t b) const;
};

} // namespace lumivale::server
