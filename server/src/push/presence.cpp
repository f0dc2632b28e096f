/*
 * Looks up who should hear of a user's change of state and pushes one notice to all of them.
 */
#include "push/presence.h"

#include <string>

namespace lumivale::server {

void Presence::announce(std::int64_t userId, bool online) const {
    // Only the lookup runs inside the database callback; the push comes after it has returned.
    const auto peers = m_database.withConnection(
        [&](SQLite::Database& connection) { return m_peers.peersOf(connection, userId); });
    if (peers.empty())
        return;
    const nlohmann::json change = {
        {"changeList", {{{"userId", std::to_string(userId)}, {"activeStatus", online ? 1 : 0}}}},
    };
    m_hub.sendToUsers(peers, PushType::ONLINE_OFFLINE_NOTIFY, change);
}

} // namespace lumivale::server
