#pragma once

#include <chrono>
#include <cstddef>

namespace lumivale::server {

struct PushPolicy {
    // A connection that sends nothing (no heartbeat) for this long is closed; clients beat every 20 s.
    std::chrono::milliseconds idleTimeout{70'000};
    // Frames written but not yet taken by a client; a reader this far behind is cut off.
    std::size_t maxQueuedBytes = 4 * 1024 * 1024;
    // The client only sends heartbeats; a frame announcing more is refused before it is read (1009).
    std::size_t maxMessageBytes = 64 * 1024;
    // Opening and closing handshakes that take longer drop the socket.
    std::chrono::milliseconds handshakeTimeout{10'000};
    // Open push sockets: in all, and those one session, one user and one client address may hold.
    // Past a cap the handshake is refused, so nobody takes the others' sockets.
    std::size_t maxConnections = 8192;
    std::size_t maxPerSession = 4;
    std::size_t maxPerUser = 16;
    std::size_t maxPerAddress = 256;
    // Push sockets run on threads of their own, apart from the HTTP ones.
    std::size_t threads = 1;
};

} // namespace lumivale::server
