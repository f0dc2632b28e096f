#pragma once

#include "auth/account_policy.h"
#include "auth/account_store.h"
#include "auth/authenticator.h"
#include "auth/session_store.h"
#include "auth/sign_in_throttle.h"
#include "auth/verification_codes.h"
#include "http/rate_limiter.h"
#include "push/push_hub.h"
#include "storage/database.h"

namespace lumivale::server {

// What the sign-in, registration and sign-out routes need; owned by the server, outlives every route.
struct AuthServices {
    Database& database;
    const AccountPolicy& policy;
    const Authenticator& authenticator;
    VerificationCodes& codes;
    PushHub& hub;
    AccountStore accounts{policy.clock};
    SessionStore sessions{policy};
    SignInThrottle throttle{policy};
    RateLimiter registrations{policy.clock, policy.registrationBurst, policy.registrationPeriod};
    RateLimiter codeRequests{policy.clock, policy.codeRequestBurst, policy.codeRequestPeriod};
};

} // namespace lumivale::server
