#pragma once

#include "push/presence_store.h"
#include "push/push_hub.h"
#include "storage/database.h"

#include <cstdint>

namespace lumivale::server {

// Tells a user's friends and group peers when the user comes online (first connection) or goes
// offline (last connection closed).
class Presence {
public:
    Presence(Database& database, PushHub& hub)
        : m_database(database)
        , m_hub(hub) {}

    void announce(std::int64_t userId, bool online) const;

private:
    Database& m_database;
    PushHub& m_hub;
    PresenceStore m_peers;
};

} // namespace lumivale::server
