#pragma once

#include "community/community_services.h"
#include "http/route.h"

namespace lumivale::server {

// Public profiles of users.
RouteTable communityRoutes(CommunityServices& services);

} // namespace lumivale::server
