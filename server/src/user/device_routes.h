#pragma once

#include "auth/account_services.h"
#include "http/route.h"

namespace lumivale::server {

// The devices signed in to the caller's account, and signing some of them out.
RouteTable deviceRoutes(AccountServices& services);

} // namespace lumivale::server
