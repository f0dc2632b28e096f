#pragma once

#include "auth/account_policy.h"
#include "auth/session_store.h"
#include "http/request.h"
#include "session/session.h"
#include "storage/database.h"

#include <string_view>

namespace lumivale::server {

// The one check every route behind sign-in makes: the bare token in `Authorization` names a live
// session of an enabled account. TOKEN_ERR for a missing or unknown token, TOKEN_EXPIRED_ERR for an
// expired or signed-out one, STATUS_OFF_ERR for a disabled account.
class Authenticator {
public:
    Authenticator(Database& database, const AccountPolicy& policy)
        : m_database(database)
        , m_sessions(policy) {}

    AuthResult authenticate(const Request& request) const;
    AuthResult authenticate(std::string_view token) const;

    // The caller's session, or an ApiError with the refusing code (for handlers that read in a line).
    Session require(const Request& request) const;

private:
    Database& m_database;
    SessionStore m_sessions;
};

} // namespace lumivale::server
