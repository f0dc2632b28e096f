/*
 * Keeps three maps in step under one mutex: connections by id, ids by user and counts by address.
 * attach() adds to them after checking the caps; detach(), overflow cuts, ended sessions and the
 * idle sweep remove through removeLocked(), which reports when a user's last connection goes.
 * Those reports reach announce() only after unlocking, because it takes the same non-recursive
 * mutex. A background thread runs sweep() until the destructor stops it.
 */
#include "push/push_hub.h"

#include "log/logger.h"

#include <algorithm>

namespace lumivale::server {

namespace {

std::string pushFrame(PushType type, const nlohmann::json& data) {
    const nlohmann::json frame = {{"data", {{"type", static_cast<int>(type)}, {"data", data}}}};
    // The replace handler turns invalid UTF-8 in the data into U+FFFD; the default handler would
    // throw and the push would be lost.
    return frame.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string tokenFailureFrame(ResultCode code) {
    const nlohmann::json frame = {
        {"code", static_cast<int>(code)},
        {"message", resultMessage(code)},
        {"data", {{"type", static_cast<int>(PushType::TOKEN_EXPIRED_ERR)}, {"data", nullptr}}},
    };
    return frame.dump();
}

} // namespace

// Keeps a reference to the policy, so the policy must outlive the hub. The sweeper is the last
// member declared, so the mutex, maps and stop flag it uses exist before its thread starts.
PushHub::PushHub(const PushPolicy& policy)
    : m_policy(policy)
    , m_sweeper([this] { sweep(); }) {}

PushHub::~PushHub() {
    {
        // Setting the flag under the mutex keeps the sweeper from missing the wake-up between
        // testing the flag and going to sleep.
        const std::scoped_lock lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_sweeper.join();
    closeAll();
}

void PushHub::setPresenceListener(PresenceListener listener) {
    const std::scoped_lock lock(m_mutex);
    // An announce() already under way holds its own copy, so the old listener may still be called
    // for a moment after this returns.
    m_presence = std::move(listener);
}

bool PushHub::admitsLocked(const Session& session, const std::string& address) const {
    if (m_connections.size() >= m_policy.maxConnections)
        return false;
    // An empty address is neither counted nor capped. With a cap of 256, a count of 255 lets one
    // more in and 256 refuses.
    if (const auto found = m_byAddress.find(address);
        !address.empty() && found != m_byAddress.end() && found->second >= m_policy.maxPerAddress)
        return false;
    const auto devices = m_byUser.find(session.userId);
    if (devices == m_byUser.end())
        return true;
    if (devices->second.size() >= m_policy.maxPerUser)
        return false;
    // at() relies on each id in m_byUser also being in m_connections; add and remove both under
    // one lock.
    const auto ofSession = std::ranges::count_if(
        devices->second, [&](ConnectionId id) { return m_connections.at(id).session.id == session.id; });
    return static_cast<std::size_t>(ofSession) < m_policy.maxPerSession;
}

// The answer holds only for this moment: another connection may take the last place before
// attach(), which therefore checks again.
bool PushHub::admits(const Session& session, const std::string& address) const {
    const std::scoped_lock lock(m_mutex);
    return admitsLocked(session, address);
}

bool PushHub::attach(const WsHandle& ws, const Session& session, const std::string& address) {
    bool first = false;
    {
        const std::scoped_lock lock(m_mutex);
        if (!admitsLocked(session, address))
            return false;
        // The byte counter is shared because write callbacks hold it too and may run after this
        // entry is erased.
        m_connections[ws->id()] = {ws, session, address, std::chrono::steady_clock::now(),
                                   std::make_shared<std::atomic<std::size_t>>(0)};
        auto& devices = m_byUser[session.userId];
        devices.push_back(ws->id());
        first = devices.size() == 1;
        if (!address.empty())
            ++m_byAddress[address];
    }
    if (first)
        announce({{session.userId, true}});
    return true;
}

void PushHub::detach(ConnectionId id) {
    std::int64_t userId = 0;
    bool last = false;
    {
        const std::scoped_lock lock(m_mutex);
        const auto found = m_connections.find(id);
        if (found == m_connections.end())
            return;
        userId = found->second.session.userId;
        // A connection already removed by a cut, a sweep or closeAll() is not found above, so its
        // user is not reported offline twice.
        last = removeLocked(id, false);
    }
    if (last)
        announce({{userId, false}});
}

void PushHub::touch(ConnectionId id) {
    const std::scoped_lock lock(m_mutex);
    if (const auto found = m_connections.find(id); found != m_connections.end())
        found->second.lastSeen = std::chrono::steady_clock::now();
}

bool PushHub::removeLocked(ConnectionId id, bool kill) {
    const auto found = m_connections.find(id);
    if (found == m_connections.end())
        return false;
    // Moved out before the erase, since the socket, address and user id are still needed below.
    auto connection = std::move(found->second);
    m_connections.erase(found);
    if (kill)
        connection.ws->kill();
    else
        connection.ws->shutdown();
    if (const auto address = m_byAddress.find(connection.address);
        address != m_byAddress.end() && --address->second == 0)
        m_byAddress.erase(address);
    // With devices {7, 9}, removing 7 leaves the user online and answers false; removing 9 then
    // empties the list, drops the user and answers true.
    auto& devices = m_byUser[connection.session.userId];
    std::erase(devices, id);
    if (!devices.empty())
        return false;
    m_byUser.erase(connection.session.userId);
    return true;
}

void PushHub::sendLocked(ConnectionId id, Connection& connection, const std::string& text,
                         std::vector<ConnectionId>& overflowing) {
    // Counts the frame before sending it. At a 4194304 byte budget, 4194000 queued plus a 500 byte
    // frame makes 4194500, so the frame is not sent and the connection is listed for cutting.
    // Landing exactly on the budget still passes.
    const auto queued = connection.queuedBytes->fetch_add(text.size()) + text.size();
    if (queued > m_policy.maxQueuedBytes) {
        overflowing.push_back(id);
        return;
    }
    connection.ws->send(
        text, [queuedBytes = connection.queuedBytes, size = text.size()] { queuedBytes->fetch_sub(size); });
}

void PushHub::sendFrame(const std::vector<std::int64_t>& userIds, const std::string& text) {
    std::vector<std::pair<std::int64_t, bool>> offline;
    {
        const std::scoped_lock lock(m_mutex);
        std::vector<ConnectionId> overflowing;
        // A user named twice gets the frame once (and a connection is never cut twice).
        auto unique = userIds;
        // unique() drops only neighbouring repeats, hence the sort: {5, 3, 5} becomes {3, 5, 5},
        // then {3, 5}.
        std::ranges::sort(unique);
        unique.erase(std::ranges::unique(unique).begin(), unique.end());
        for (const auto userId : unique) {
            const auto devices = m_byUser.find(userId);
            if (devices == m_byUser.end())
                continue;
            for (const auto id : devices->second)
                sendLocked(id, m_connections.at(id), text, overflowing);
        }
        // Cut only after the loop above, because removeLocked() erases from the device lists it
        // walks.
        for (const auto id : overflowing) {
            const auto userId = m_connections.at(id).session.userId;
            logging::warn("push connection of user {} fell too far behind and was cut off", userId);
            if (removeLocked(id, true))
                offline.emplace_back(userId, false);
        }
    }
    announce(offline);
}

void PushHub::sendToUser(std::int64_t userId, PushType type, const nlohmann::json& data) {
    sendFrame({userId}, pushFrame(type, data));
}

void PushHub::sendToUsers(const std::vector<std::int64_t>& userIds, PushType type,
                          const nlohmann::json& data) {
    sendFrame(userIds, pushFrame(type, data));
}

void PushHub::endSessions(const std::vector<std::int64_t>& sessionIds, ResultCode code) {
    const auto text = tokenFailureFrame(code);
    std::vector<std::pair<std::int64_t, bool>> offline;
    {
        const std::scoped_lock lock(m_mutex);
        // Ids are gathered first, since removing while iterating over m_connections would
        // invalidate the iterator.
        std::vector<ConnectionId> ending;
        for (const auto& [id, connection] : m_connections)
            if (std::ranges::find(sessionIds, connection.session.id) != sessionIds.end())
                ending.push_back(id);
        for (const auto id : ending) {
            auto& connection = m_connections.at(id);
            // Written before the close, on the same strand, so the client reads why.
            connection.ws->send(text);
            const auto userId = connection.session.userId;
            if (removeLocked(id, false))
                offline.emplace_back(userId, false);
        }
    }
    announce(offline);
}

bool PushHub::isOnline(std::int64_t userId) const {
    const std::scoped_lock lock(m_mutex);
    return m_byUser.contains(userId);
}

// Leaves presence alone: no user is announced as offline here.
void PushHub::closeAll() {
    const std::scoped_lock lock(m_mutex);
    for (auto& [id, connection] : m_connections)
        connection.ws->kill();
    m_connections.clear();
    m_byUser.clear();
    m_byAddress.clear();
}

void PushHub::announce(const std::vector<std::pair<std::int64_t, bool>>& changes) const {
    PresenceListener listener;
    {
        const std::scoped_lock lock(m_mutex);
        // Calling a copy without the lock lets the listener call back into the hub without
        // deadlock.
        listener = m_presence;
    }
    if (!listener)
        return;
    for (const auto& [userId, online] : changes) {
        // Caught per user, so one failure does not keep the remaining changes from being
        // announced.
        try {
            listener(userId, online);
        } catch (const std::exception& e) {
            logging::error("presence of user {} not announced: {}", userId, e.what());
        }
    }
}

void PushHub::sweep() {
    // A 70000 ms timeout gives a check every 17500 ms, so a silent connection closes after roughly
    // 70 to 87.5 s. The 10 ms floor keeps a tiny timeout from making the loop spin.
    const auto period =
        std::max<std::chrono::milliseconds>(m_policy.idleTimeout / 4, std::chrono::milliseconds(10));
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, period, [this] { return m_stopping; })) {
        const auto deadline = std::chrono::steady_clock::now() - m_policy.idleTimeout;
        std::vector<std::pair<std::int64_t, bool>> offline;
        std::vector<ConnectionId> idle;
        for (const auto& [id, connection] : m_connections)
            if (connection.lastSeen < deadline)
                idle.push_back(id);
        for (const auto id : idle) {
            const auto userId = m_connections.at(id).session.userId;
            if (removeLocked(id, false))
                offline.emplace_back(userId, false);
        }
        if (offline.empty())
            continue;
        lock.unlock();
        announce(offline);
        // Needed again before wait_for(), which tests m_stopping first and so notices a stop
        // requested during the announcement.
        lock.lock();
    }
}

} // namespace lumivale::server
