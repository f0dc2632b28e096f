#pragma once

#include "auth/account_services.h"
#include "http/route.h"

namespace lumivale::server {

// Friend applications: for now only the unread count of the side menu's badge.
RouteTable friendApplyRoutes(AccountServices& services);

} // namespace lumivale::server
