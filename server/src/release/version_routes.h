#pragma once

#include "http/route.h"
#include "release/version_log.h"

namespace lumivale::server {

// Below /api: GET /res/app/version/{version|latest} and POST /res/app/version/{page}/{size}.
RouteTable versionRoutes(VersionLog& log);

} // namespace lumivale::server
