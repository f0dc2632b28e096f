#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace lumivale::server {

// Stored times are milliseconds since the epoch, as the client reads them.
inline std::int64_t nowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Where a part of the service takes the time from; tests move it.
using Clock = std::function<std::int64_t()>;

} // namespace lumivale::server
