#pragma once

#include "http/route.h"
#include "oss/oss_services.h"

namespace lumivale::server {

// GET /oss/<key>: stored objects for everyone who knows the key (keys are unguessable).
RouteTable objectRoutes(OssServices& services);

} // namespace lumivale::server
