#pragma once

#include "http/result_code.h"
#include "push/push_policy.h"
#include "push/push_socket.h"
#include "push/push_type.h"
#include "session/session.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace lumivale::server {

// Every open push connection, by user. Safe to call from any thread: frames are queued on each
// connection's own I/O strand. A connection that lets more than its byte budget pile up is cut
// off, one that stays silent past the idle timeout is closed.
class PushHub {
public:
    using WsHandle = std::shared_ptr<PushSocket>;
    using ConnectionId = PushSocket::Id;
    // Told when a user's first connection opens (true) and the last one closes (false); called
    // without the hub's lock held.
    using PresenceListener = std::function<void(std::int64_t userId, bool online)>;

    explicit PushHub(const PushPolicy& policy);
    ~PushHub();

    PushHub(const PushHub&) = delete;
    PushHub& operator=(const PushHub&) = delete;

    void setPresenceListener(PresenceListener listener);

    // Whether a connection of this session from this address would be within the caps now.
    bool admits(const Session& session, const std::string& address) const;
    // Refused (false, nothing kept) past a cap.
    bool attach(const WsHandle& ws, const Session& session, const std::string& address = {});
    // Idempotent; the socket itself is left to the caller (it is already closing).
    void detach(ConnectionId id);
    // The client sent something: it is alive.
    void touch(ConnectionId id);

    void sendToUser(std::int64_t userId, PushType type, const nlohmann::json& data);
    void sendToUsers(const std::vector<std::int64_t>& userIds, PushType type, const nlohmann::json& data);

    // Tells the connections of these sessions why they end (a frame with `code` and `message`), then
    // closes them.
    void endSessions(const std::vector<std::int64_t>& sessionIds, ResultCode code);

    bool isOnline(std::int64_t userId) const;
    // Closes every connection (the server is stopping).
    void closeAll();

private:
    struct Connection {
        WsHandle ws;
        Session session;
        std::string address;
        std::chrono::steady_clock::time_point lastSeen;
        std::shared_ptr<std::atomic<std::size_t>> queuedBytes;
    };

    // Under the lock. Answers whether the user went offline with it.
    bool removeLocked(ConnectionId id, bool kill);
    bool admitsLocked(const Session& session, const std::string& address) const;
    void sendLocked(ConnectionId id, Connection& connection, const std::string& text,
                    std::vector<ConnectionId>& overflowing);
    void sendFrame(const std::vector<std::int64_t>& userIds, const std::string& text);
    void announce(const std::vector<std::pair<std::int64_t, bool>>& changes) const;
    void sweep();

    const PushPolicy& m_policy;
    mutable std::mutex m_mutex;
    std::unordered_map<ConnectionId, Connection> m_connections;
    std::unordered_map<std::int64_t, std::vector<ConnectionId>> m_byUser;
    std::unordered_map<std::string, std::size_t> m_byAddress;
    PresenceListener m_presence;

    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_sweeper;
};

} // namespace lumivale::server
