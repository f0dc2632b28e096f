#pragma once

#include <chrono>
#include <cstddef>

namespace lumivale::server {

struct PushPolicy {
    // A connection that sends nothing (no heartbeat) for this long is closed; clients beat every 20 s.
    std::chrono::milliseconds idleTimeout{70'000};
    // Frames written but not yet taken by a client; a reader this far behind is cut off.
    std::size_t maxQueuedBytes = 4 * 1024 * 1024;
};

} // namespace lumivale::server
