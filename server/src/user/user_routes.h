#pragma once

#include "auth/account_services.h"
#include "http/route.h"

namespace lumivale::server {

// The signed-in user's own record: reading it, the profile fields, the password, e-mail and phone.
RouteTable userRoutes(AccountServices& services);

} // namespace lumivale::server
