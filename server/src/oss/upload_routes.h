#pragma once

#include "http/route.h"
#include "oss/oss_services.h"

namespace lumivale::server {

// `/res/user/{kind}` (a fresh key and its upload token) and `/res/user/files` (delete one's own
// object), below /api.
RouteTable uploadRoutes(OssServices& services);

} // namespace lumivale::server
