/*
 * Limits sign-in attempts by writing each permitted one down as a failure before its outcome is
 * known. The caller passes the row ids from reserve to succeeded, which deletes them.
 */
#include "auth/sign_in_throttle.h"

#include "http/api_error.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace lumivale::server {

namespace {

std::int64_t windowMillis(const AccountPolicy& policy) {
    return std::chrono::milliseconds(policy.failureWindow).count();
}

} // namespace

// Account "Anna" at address X gives "pair:anna|X" and "address:X"; the prefixes keep the two kinds
// of subject apart.
SignInThrottle::Attempt SignInThrottle::attempt(const std::string& account, const std::string& address) {
    std::string lower = account;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return {"pair:" + lower + "|" + address, "address:" + address};
}

std::vector<std::int64_t> SignInThrottle::reserve(SQLite::Database& connection,
                                                  const Attempt& attempt) const {
    const auto now = m_policy.clock();
    const auto since = now - windowMillis(m_policy);
    // With a limit of 5, five failures inside the window refuse the sixth attempt. A refused
    // attempt is not recorded, so it does not prolong the wait.
    if (m_failures.countSince(connection, attempt.pair, since) >= m_policy.maxSignInFailures ||
        m_failures.countSince(connection, attempt.address, since) >= m_policy.maxAddressSignInFailures)
        throw ApiError(ResultCode::BUSY_ERR,
                       fmt::format("登录失败次数过多，请{}分钟后再试",
                                   std::max<std::int64_t>(1, m_policy.failureWindow.count() / 60)));
    m_failures.prune(connection, since);
    return m_failures.record(connection, {attempt.pair, attempt.address}, now);
}

void SignInThrottle::succeeded(SQLite::Database& connection, const Attempt& attempt,
                               const std::vector<std::int64_t>& reservation) const {
    // For the address only this attempt's row goes; its earlier failures still count.
    m_failures.remove(connection, reservation);
    m_failures.clear(connection, attempt.pair);
}

} // namespace lumivale::server
