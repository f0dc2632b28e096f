#include "auth/sign_in_throttle.h"

#include "http/api_error.h"

#include <SQLiteCpp/Statement.h>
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
    SQLite::Statement count(connection,
                            "SELECT COUNT(*) FROM sign_in_failures WHERE subject = ? AND failed_at > ?");
    const auto since = m_policy.clock() - windowMillis(m_policy);
    for (const auto& subject : subjects) {
        count.bind(1, subject);
        count.bind(2, since);
        count.executeStep();
        const auto failures = count.getColumn(0).getInt();
        count.reset();
        if (failures >= m_policy.maxSignInFailures)
            throw ApiError(ResultCode::BUSY_ERR,
                           fmt::format("登录失败次数过多，请{}分钟后再试",
                                       std::max<std::int64_t>(1, m_policy.failureWindow.count() / 60)));
    }
}

void SignInThrottle::recordFailure(SQLite::Database& connection,
                                   const std::vector<std::string>& subjects) const {
    const auto now = m_policy.clock();
    SQLite::Statement prune(connection, "DELETE FROM sign_in_failures WHERE failed_at <= ?");
    prune.bind(1, now - windowMillis(m_policy));
    prune.exec();
    SQLite::Statement insert(connection, "INSERT INTO sign_in_failures (subject, failed_at) VALUES (?, ?)");
    for (const auto& subject : subjects) {
        insert.bind(1, subject);
        insert.bind(2, now);
        insert.exec();
        insert.reset();
    }
}

void SignInThrottle::clear(SQLite::Database& connection, const std::string& subject) const {
    SQLite::Statement remove(connection, "DELETE FROM sign_in_failures WHERE subject = ?");
    remove.bind(1, subject);
    remove.exec();
}

} // namespace lumivale::server
