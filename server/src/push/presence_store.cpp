/*
 * A single query collects the ids of a user's friends and fellow group members, leaving the
 * merging to SQLite.
 */
#include "push/presence_store.h"

#include "model/room_type.h"

#include <SQLiteCpp/Statement.h>

namespace lumivale::server {

std::vector<std::int64_t> PresenceStore::peersOf(SQLite::Database& connection, std::int64_t userId) const {
    // UNION drops duplicates, so a friend who also shares two groups with the user appears once.
    // Only rooms of the GROUP type count, and the last condition keeps the user out of their own
    // group results. The numbered parameters let one bound value serve every place that needs the
    // user id.
    SQLite::Statement query(connection, "SELECT friend_id FROM friendships WHERE user_id = ?1"
                                        " UNION SELECT other.user_id FROM room_members mine"
                                        " JOIN rooms r ON r.id = mine.room_id AND r.type = ?2"
                                        " JOIN room_members other ON other.room_id = mine.room_id"
                                        " WHERE mine.user_id = ?1 AND other.user_id <> ?1");
    query.bind(1, userId);
    query.bind(2, static_cast<int>(RoomType::GROUP));
    std::vector<std::int64_t> peers;
    while (query.executeStep())
        peers.push_back(query.getColumn(0).getInt64());
    return peers;
}

} // namespace lumivale::server
