#pragma once

#include "http/route.h"
#include "user/user_services.h"

namespace lumivale::server {

// The devices signed in to the caller's account, and signing some of them out.
RouteTable deviceRoutes(UserServices& services);

} // namespace lumivale::server
