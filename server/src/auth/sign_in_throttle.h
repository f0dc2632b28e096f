#pragma once

#include "auth/account_policy.h"
#include "auth/sign_in_failure_store.h"

#include <SQLiteCpp/Database.h>

#include <string>
#include <vector>

namespace lumivale::server {

// Counts failed password checks per account and per client address, so guessing stops after a few
// tries in a window. Calls run on a connection the caller holds.
class SignInThrottle {
public:
    explicit SignInThrottle(const AccountPolicy& policy)
        : m_policy(policy) {}

    static std::string accountSubject(const std::string& account);
    static std::string addressSubject(const std::string& address);

    // Throws a BUSY_ERR ApiError when any subject has used up its tries.
    void check(SQLite::Database& connection, const std::vector<std::string>& subjects) const;
    void recordFailure(SQLite::Database& connection, const std::vector<std::string>& subjects) const;
    void clear(SQLite::Database& connection, const std::string& subject) const;

private:
    const AccountPolicy& m_policy;
    SignInFailureStore m_failures;
};

} // namespace lumivale::server
