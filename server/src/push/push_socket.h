#pragma once

#include "push/push_policy.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lumivale::server {

// One upgraded push connection. Safe to call from any thread: every operation runs on the
// connection's own strand, in the order called.
class PushSocket {
public:
    using Id = std::uint64_t;

    virtual ~PushSocket() = default;

    virtual Id id() const = 0;
    // A text frame; `onWritten` runs once it left (or could not leave) the socket.
    virtual void send(std::string text, std::function<void()> onWritten = {}) = 0;
    // A close with `code` after everything sent before it.
    virtual void closeWith(std::uint16_t code) = 0;
    void shutdown() { closeWith(1000); }
    // Drops the connection at once, whatever is still queued.
    virtual void kill() = 0;
};

// The upgrade request as the HTTP layer read it.
struct PushUpgrade {
    std::string target;
    std::vector<std::pair<std::string, std::string>> fields;
};

// Serves upgraded push sockets on threads of their own, apart from the HTTP ones, with a bound on
// the frames a peer may announce.
class PushTransport {
public:
    struct Handlers {
        // On the socket's strand before the handshake is answered.
        std::function<void(const std::shared_ptr<PushSocket>&)> onAdopted;
        std::function<void(PushSocket::Id)> onFrame;  // anything arrived, control frames included
        std::function<void(PushSocket::Id)> onClosed; // once, whatever the reason
    };

    explicit PushTransport(const PushPolicy& policy);
    ~PushTransport();

    PushTransport(const PushTransport&) = delete;
    PushTransport& operator=(const PushTransport&) = delete;

    // Takes over a connected socket (its descriptor; IPv6 when `v6`) whose upgrade request was
    // read, and answers the handshake. Frames sent before the handshake completes wait for it.
    std::shared_ptr<PushSocket> adopt(int nativeSocket, bool v6, PushUpgrade upgrade, Handlers handlers);

    // Stops the threads; sockets still open are dropped.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace lumivale::server
