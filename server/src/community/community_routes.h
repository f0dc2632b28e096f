#pragma once

#include "auth/account_services.h"
#include "http/route.h"

namespace lumivale::server {

// Public profiles of users.
RouteTable communityRoutes(AccountServices& services);

} // namespace lumivale::server
