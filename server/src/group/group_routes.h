#pragma once

#include "group/group_services.h"
#include "http/route.h"

namespace lumivale::server {

// Group rooms: for now the member list, for members only.
RouteTable groupRoutes(GroupServices& services);

} // namespace lumivale::server
