#pragma once

#include "http/route.h"
#include "release/release_services.h"

namespace lumivale::server {

// Below /api: GET /res/app/version/{version|latest} and POST /res/app/version/{page}/{size}.
RouteTable versionRoutes(ReleaseServices& services);

} // namespace lumivale::server
