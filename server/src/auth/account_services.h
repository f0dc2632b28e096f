#pragma once

#include "auth/account_policy.h"
#include "auth/authenticator.h"
#include "auth/session_store.h"
#include "auth/sign_in_throttle.h"
#include "auth/verification_codes.h"
#include "push/push_hub.h"
#include "storage/database.h"

namespace lumivale::server {

// What the account, user and device routes share; owned by the server, outlives every route.
struct AccountServices {
    Database& database;
    const AccountPolicy& policy;
    const Authenticator& authenticator;
    VerificationCodes& codes;
    PushHub& hub;
    SessionStore sessions{policy};
    SignInThrottle throttle{policy};
};

} // namespace lumivale::server
