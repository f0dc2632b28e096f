#pragma once

#include "auth/authenticator.h"
#include "contact/apply_store.h"
#include "contact/friend_store.h"
#include "storage/database.h"

namespace lumivale::server {

// What the friend and friend-application routes need; owned by the server, outlives every route.
struct ContactServices {
    Database& database;
    const Authenticator& authenticator;
    FriendStore friends{};
    ApplyStore applies{};
};

} // namespace lumivale::server
