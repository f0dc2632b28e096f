#pragma once

#include "auth/account_policy.h"
#include "auth/verification_code_store.h"
#include "mail/code_sender.h"
#include "storage/database.h"

#include <string>
#include <string_view>

namespace lumivale::server {

// What a code is for; a code asked for one purpose never passes for another.
namespace CodePurpose {
inline constexpr std::string_view LOGIN = "login";
inline constexpr std::string_view REGISTER = "register";
// To the address the account already has verified (before a password change).
inline constexpr std::string_view CHECK = "check";
// To a new address the account wants to bind.
inline constexpr std::string_view BIND = "bind";
} // namespace CodePurpose

// Six-digit codes: valid for a few minutes, one per address per cooldown, single use, kept hashed.
class VerificationCodes {
public:
    VerificationCodes(Database& database, const AccountPolicy& policy, CodeSender& sender)
        : m_database(database)
        , m_policy(policy)
        , m_sender(sender) {}

    // Throws a BUSY_ERR ApiError while the address's cooldown runs. `address` is already normalised.
    void issue(const std::string& address, CodeChannel channel, std::string_view purpose);

    // Inside the caller's transaction. A match uses the code up; a wrong guess counts against it and
    // is kept even when the caller then refuses the request, so the caller must commit, not throw.
    bool consume(SQLite::Database& connection, const std::string& address, std::string_view purpose,
                 const std::string& code) const;

private:
    Database& m_database;
    const AccountPolicy& m_policy;
    CodeSender& m_sender;
    VerificationCodeStore m_store;
};

} // namespace lumivale::server
