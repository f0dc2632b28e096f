#pragma once

#include "auth/account_policy.h"
#include "session/session.h"
#include "storage/connection.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivale::server {

struct DeviceSession {
    std::int64_t id = 0;
    std::string userAgent;
    std::string ip;
    std::int64_t createdAt = 0;
};

// Signed-in devices. Every call runs on a connection the caller holds (inside its transaction).
class SessionStore {
public:
    explicit SessionStore(const AccountPolicy& policy)
        : m_policy(policy) {}

    struct Opened {
        std::string token;
        Session session;
        // Sessions of the same device that the new one replaces.
        std::vector<std::int64_t> replaced;
    };
    // One session per user and device (user agent): signing in again replaces the older one.
    Opened open(SQLite::Database& connection, std::int64_t userId, const std::string& userAgent,
                const std::string& ip) const;

    void revoke(SQLite::Database& connection, std::int64_t sessionId) const;
    // Answers the sessions it ended.
    std::vector<std::int64_t> revokeDevices(SQLite::Database& connection, std::int64_t userId,
                                            const std::vector<std::string>& userAgents) const;
    // Every live session of the user except `keep`.
    std::vector<std::int64_t> revokeOthers(SQLite::Database& connection, std::int64_t userId,
                                           std::int64_t keep) const;

    std::vector<DeviceSession> live(SQLite::Database& connection, std::int64_t userId) const;

    struct TokenOwner {
        Session session;
        bool live = false; // neither expired nor signed out
        bool accountEnabled = false;
    };
    // The session a token opened, whatever its state; nothing for a token never issued.
    std::optional<TokenOwner> byToken(Connection& connection, std::string_view token) const;

private:
    const AccountPolicy& m_policy;
};

} // namespace lumivale::server
