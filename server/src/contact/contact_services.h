#pragma once

#include "auth/authenticator.h"
#include "storage/database.h"

namespace lumivale::server {

// What the friend and friend-application routes need; owned by the server, outlives every route.
struct ContactServices {
    Database& database;
    const Authenticator& authenticator;
};

} // namespace lumivale::server
