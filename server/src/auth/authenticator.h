#pragma once

#include "auth/account_policy.h"
#include "auth/session_store.h"
#include "http/request.h"
#include "http/response.h"
#include "http/result_code.h"
#include "storage/database.h"

#include <string_view>

namespace lumivale::server {

// The outcome of checking a session token: the caller's session, or the code that refuses it.
struct AuthResult {
    ResultCode code = ResultCode::TOKEN_ERR;
    Session session;

    bool ok() const { return code == ResultCode::SUCCESS; }
    std::int64_t userId() const { return session.userId; }
    // The envelope to answer when !ok().
    Response failure() const;
};

// The one check every route behind sign-in makes: the bare token in `Authorization` names a live
// session of an enabled account. TOKEN_ERR for a missing or unknown token, TOKEN_EXPIRED_ERR for an
// expired or signed-out one, STATUS_OFF_ERR for a disabled account.
class Authenticator {
public:
    Authenticator(Database& database, const AccountPolicy& policy)
        : m_database(database)
        , m_policy(policy) {}

    AuthResult authenticate(const Request& request) const;
    AuthResult authenticate(std::string_view token) const;

    // The caller's session, or an ApiError with the refusing code (for handlers that read in a line).
    Session require(const Request& request) const;

private:
    Database& m_database;
    const AccountPolicy& m_policy;
};

} // namespace lumivale::server
