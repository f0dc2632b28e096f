/*
 * Opens, ends and looks up rows of the sessions table; a sign-out only sets revoked_at and leaves
 * the row in place. Opening a session first ends the live ones with the same user agent, then
 * deletes the user's expired rows, inserts the new row and stamps the login time. The bulk
 * revoking methods collect the ids of live rows before marking them, so the caller learns which
 * sessions ended. A token is stored and looked up by its hash alone.
 */
#include "auth/session_store.h"

#include "auth/session_token.h"

#include <SQLiteCpp/Statement.h>
#include <fmt/format.h>

namespace lumivale::server {

namespace {

// Its placeholder takes the current time and comes last in each query built from it. A session
// whose expires_at equals now no longer counts as live, which agrees with the `<=` of the pruning
// in open.
constexpr std::string_view kLive = "revoked_at IS NULL AND expires_at > ?";

std::vector<std::int64_t> ids(SQLite::Statement& query) {
    std::vector<std::int64_t> result;
    while (query.executeStep())
        result.push_back(query.getColumn(0).getInt64());
    return result;
}

// Marks by id without looking at the current state, so a session already revoked gets the newer
// time. An empty list changes nothing.
void revokeAll(SQLite::Database& connection, const std::vector<std::int64_t>& sessions, std::int64_t now) {
    SQLite::Statement update(connection, "UPDATE sessions SET revoked_at = ? WHERE id = ?");
    for (const auto id : sessions) {
        update.bind(1, now);
        update.bind(2, id);
        update.exec();
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        update.reset();
    }
}

} // namespace

SessionStore::Opened SessionStore::open(SQLite::Database& connection, std::int64_t userId,
                                        const std::string& userAgent, const std::string& ip) const {
    Opened opened;
    // Has to come before the insert: afterwards the new row would match the same user and agent
    // and be revoked along with the old ones.
    opened.replaced = revokeDevices(connection, userId, {userAgent});

    const auto now = m_policy.clock();
    // Rows that can no longer answer anything useful go on the way.
    SQLite::Statement prune(connection, "DELETE FROM sessions WHERE user_id = ? AND expires_at <= ?");
    prune.bind(1, userId);
    prune.bind(2, now);
    prune.exec();

    opened.token = newSessionToken();
    const auto hash = hashSessionToken(opened.token);
    SQLite::Statement insert(connection,
                             "INSERT INTO sessions (user_id, token_hash, user_agent, ip, created_at,"
                             " expires_at) VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, userId);
    insert.bind(2, hash.data(), static_cast<int>(hash.size()));
    insert.bind(3, userAgent);
    insert.bind(4, ip);
    insert.bind(5, now);
    // Times are in milliseconds, so a lifetime of one hour adds 3,600,000 to now.
    insert.bind(6, now + std::chrono::milliseconds(m_policy.sessionLifetime).count());
    insert.exec();
    // The rowid belongs to the connection's latest insert, so it is read before anything else can
    // insert there.
    opened.session = {connection.getLastInsertRowid(), userId};

    SQLite::Statement signedIn(connection, "UPDATE users SET last_login_at = ? WHERE id = ?");
    signedIn.bind(1, now);
    signedIn.bind(2, userId);
    signedIn.exec();
    return opened;
}

void SessionStore::revoke(SQLite::Database& connection, std::int64_t sessionId) const {
    revokeAll(connection, {sessionId}, m_policy.clock());
}

// The ids of all agents are gathered before a row is marked, so an agent listed twice puts its ids
// into the answer twice.
std::vector<std::int64_t> SessionStore::revokeDevices(SQLite::Database& connection, std::int64_t userId,
                                                      const std::vector<std::string>& userAgents) const {
    const auto now = m_policy.clock();
    SQLite::Statement query(connection, fmt::format("SELECT id FROM sessions WHERE user_id = ? AND"
                                                    " user_agent = ? AND {}",
                                                    kLive));
    std::vector<std::int64_t> ended;
    for (const auto& agent : userAgents) {
        query.bind(1, userId);
        query.bind(2, agent);
        query.bind(3, now);
        const auto found = ids(query);
        ended.insert(ended.end(), found.begin(), found.end());
        query.reset();
    }
    revokeAll(connection, ended, now);
    return ended;
}

// If `keep` is not a session of this user, all of the user's live sessions end.
std::vector<std::int64_t> SessionStore::revokeOthers(SQLite::Database& connection, std::int64_t userId,
                                                     std::int64_t keep) const {
    const auto now = m_policy.clock();
    SQLite::Statement query(
        connection, fmt::format("SELECT id FROM sessions WHERE user_id = ? AND id <> ? AND {}", kLive));
    query.bind(1, userId);
    query.bind(2, keep);
    query.bind(3, now);
    const auto ended = ids(query);
    revokeAll(connection, ended, now);
    return ended;
}

std::vector<DeviceSession> SessionStore::live(SQLite::Database& connection, std::int64_t userId) const {
    SQLite::Statement query(connection, fmt::format("SELECT id, user_agent, ip, created_at FROM sessions"
                                                    " WHERE user_id = ? AND {} ORDER BY id",
                                                    kLive));
    query.bind(1, userId);
    query.bind(2, m_policy.clock());
    std::vector<DeviceSession> devices;
    while (query.executeStep())
        devices.push_back({query.getColumn(0).getInt64(), query.getColumn(1).getString(),
                           query.getColumn(2).getString(), query.getColumn(3).getInt64()});
    return devices;
}

// The state is selected rather than filtered on, so the caller can tell an expired or revoked
// session from an unknown token. The inner join also answers nothing when the session's user row
// is gone.
std::optional<SessionStore::TokenOwner> SessionStore::byToken(Connection& connection,
                                                              std::string_view token) const {
    const auto hash = hashSessionToken(token);
    // Repeats the condition of kLive with the table alias, so the two must change together. Here
    // the time is the first placeholder, because it stands in the select list.
    auto query = connection.prepare("SELECT s.id, s.user_id, s.revoked_at IS NULL AND s.expires_at > ?,"
                                    " u.status FROM sessions s JOIN users u ON u.id = s.user_id"
                                    " WHERE s.token_hash = ?");
    query->bind(1, m_policy.clock());
    query->bind(2, hash.data(), static_cast<int>(hash.size()));
    if (!query->executeStep())
        return std::nullopt;
    return TokenOwner{{query->getColumn(0).getInt64(), query->getColumn(1).getInt64()},
                      query->getColumn(2).getInt() != 0,
                      query->getColumn(3).getInt() != 0};
}

} // namespace lumivale::server
