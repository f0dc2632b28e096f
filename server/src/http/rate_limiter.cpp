#include "http/rate_limiter.h"

#include <algorithm>

namespace lumivale::server {

namespace {

// Full buckets are forgotten past this many keys, so many addresses cannot grow the map for ever.
constexpr std::size_t kPruneAbove = 10'000;

} // namespace

double RateLimiter::refilled(const Bucket& bucket, std::int64_t now) const {
    const auto perToken = static_cast<double>(m_period.count()) / m_burst;
    return std::min<double>(m_burst, bucket.tokens + static_cast<double>(now - bucket.at) / perToken);
}

bool RateLimiter::take(const std::string& key) {
    const auto now = m_clock();
    const std::scoped_lock lock(m_mutex);
    if (m_buckets.size() > kPruneAbove)
        std::erase_if(m_buckets, [&](const auto& entry) { return refilled(entry.second, now) >= m_burst; });
    const auto [found, fresh] = m_buckets.try_emplace(key, Bucket{static_cast<double>(m_burst), now});
    auto& bucket = found->second;
    bucket.tokens = refilled(bucket, now);
    bucket.at = now;
    if (bucket.tokens < 1)
        return false;
    bucket.tokens -= 1;
    return true;
}

} // namespace lumivale::server
