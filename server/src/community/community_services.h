#pragma once

#include "auth/account_policy.h"
#include "auth/authenticator.h"
#include "storage/database.h"
#include "user/user_store.h"

namespace lumivale::server {

// What the public-profile routes need; owned by the server, outlives every route.
struct CommunityServices {
    Database& database;
    const AccountPolicy& policy;
    const Authenticator& authenticator;
    UserStore users{policy.clock};
};

} // namespace lumivale::server
