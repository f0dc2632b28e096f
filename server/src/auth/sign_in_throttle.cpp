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

std::string SignInThrottle::accountSubject(const std::string& account) {
    std::string lower = account;
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return "account:" + lower;
}

std::string SignInThrottle::addressSubject(const std::string& address) {
    return "address:" + address;
}

void SignInThrottle::check(SQLite::Database& connection, const std::vector<std::string>& subjects) const {
    const auto since = m_policy.clock() - windowMillis(m_policy);
    for (const auto& subject : subjects) {
        if (m_failures.countSince(connection, subject, since) >= m_policy.maxSignInFailures)
            throw ApiError(ResultCode::BUSY_ERR,
                           fmt::format("登录失败次数过多，请{}分钟后再试",
                                       std::max<std::int64_t>(1, m_policy.failureWindow.count() / 60)));
    }
}

void SignInThrottle::recordFailure(SQLite::Database& connection,
                                   const std::vector<std::string>& subjects) const {
    const auto now = m_policy.clock();
    m_failures.prune(connection, now - windowMillis(m_policy));
    m_failures.record(connection, subjects, now);
}

void SignInThrottle::clear(SQLite::Database& connection, const std::string& subject) const {
    m_failures.clear(connection, subject);
}

} // namespace lumivale::server
