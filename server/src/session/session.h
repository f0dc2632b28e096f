#pragma once

#include "http/result_code.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace lumivale::server {

// A signed-in device: what authentication hands to the routes and to the push channel.
struct Session {
    std::int64_t id = 0;
    std::int64_t userId = 0;
};

// The outcome of checking a session token: the caller's session, or the code that refuses it.
struct AuthResult {
    ResultCode code = ResultCode::TOKEN_ERR;
    Session session;

    bool ok() const { return code == ResultCode::SUCCESS; }
};

// Checks a bare session token; given to those that must not know how sessions are kept.
using TokenCheck = std::function<AuthResult(std::string_view token)>;

} // namespace lumivale::server
