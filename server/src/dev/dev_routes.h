#pragma once

#include "dev/dev_services.h"
#include "http/route.h"

namespace lumivale::server {

// Development only (--dev): the codes "sent" so far, and pushing a frame to users by hand.
RouteTable devRoutes(DevServices& services);

} // namespace lumivale::server
