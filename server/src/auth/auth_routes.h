#pragma once

#include "auth/auth_services.h"
#include "http/route.h"

namespace lumivale::server {

// Sign-in (password, e-mail code, phone code), the sign-in and registration codes, registration,
// the username check and sign-out.
RouteTable authRoutes(AuthServices& services);

} // namespace lumivale::server
