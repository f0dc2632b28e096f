#pragma once

#include "auth/account_policy.h"
#include "auth/sign_in_failure_store.h"

#include <SQLiteCpp/Database.h>

#include <string>
#include <vector>

namespace lumivale::server {

// Counts failed password checks per (account, client address) pair and per address, so guessing
// stops after a few tries in a window without locking the account for anyone else. Every attempt is
// reserved as a failure together with the check, so concurrent guesses cannot pass the limit; a right
// password gives its reservation back. Calls run on a connection the caller holds.
class SignInThrottle {
public:
    explicit SignInThrottle(const AccountPolicy& policy)
        : m_policy(policy) {}

    // `account`: the resolved account's id, or the name typed when none matches (case folded), so a
    // username and an e-mail of one account share one budget.
    struct Attempt {
        std::string pair;
        std::string address;
    };
    static Attempt attempt(const std::string& account, const std::string& address);

    // In a write transaction. Throws a BUSY_ERR ApiError when the pair or the address has used up its
    // tries; otherwise answers the reservation.
    std::vector<std::int64_t> reserve(SQLite::Database& connection, const Attempt& attempt) const;
    // The password was right: the reservation is returned and the pair's failures forgotten.
    void succeeded(SQLite::Database& connection, const Attempt& attempt,
                   const std::vector<std::int64_t>& reservation) const;

private:
    const AccountPolicy& m_policy;
    SignInFailureStore m_failures;
};

} // namespace lumivale::server
