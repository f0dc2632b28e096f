#pragma once

#include "http/route.h"
#include "user/user_services.h"

namespace lumivale::server {

// The signed-in user's own record: reading it, the profile fields, the password, e-mail and phone.
RouteTable userRoutes(UserServices& services);

} // namespace lumivale::server
