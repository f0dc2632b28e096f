#pragma once

#include "auth/account_policy.h"
#include "auth/account_store.h"
#include "auth/authenticator.h"
#include "auth/session_store.h"
#include "auth/sign_in_throttle.h"
#include "auth/verification_codes.h"
#include "oss/object_store.h"
#include "push/push_hub.h"
#include "storage/database.h"
#include "user/user_store.h"

#include <cstddef>

namespace lumivale::server {

// What the routes of the signed-in user's own account need: the record, password, addresses,
// picture and devices. Owned by the server, outlives every route.
struct UserServices {
    Database& database;
    const AccountPolicy& policy;
    const Authenticator& authenticator;
    VerificationCodes& codes;
    PushHub& hub;
    ObjectStore& objects;
    // What the connection reads at most; the picture upload may not ask for more.
    std::size_t transportBodyLimit;
    AccountStore accounts{policy.clock};
    UserStore users{policy.clock};
    SessionStore sessions{policy};
    SignInThrottle throttle{policy};
};

} // namespace lumivale::server
