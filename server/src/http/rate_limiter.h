#pragma once

#include "util/clock.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace lumivale::server {

// A token bucket per key (a client address): `burst` at once, then one more every `period / burst`.
// Kept in memory; a restart forgives everyone.
class RateLimiter {
public:
    RateLimiter(Clock clock, int burst, std::chrono::milliseconds period)
        : m_clock(std::move(clock))
        , m_burst(burst)
        , m_period(period) {}

    // Takes one try; false when the key has none left.
    bool take(const std::string& key);

private:
    struct Bucket {
        double tokens = 0;
        std::int64_t at = 0;
    };

    double refilled(const Bucket& bucket, std::int64_t now) const;

    Clock m_clock;
    const int m_burst;
    const std::chrono::milliseconds m_period;
    std::mutex m_mutex;
    std::unordered_map<std::string, Bucket> m_buckets;
};

} // namespace lumivale::server
