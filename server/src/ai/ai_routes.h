#pragma once

#include "ai/ai_services.h"
#include "http/route.h"

namespace lumivale::server {

// Robots: for now those usable in a room, for its members only.
RouteTable aiRoutes(AiServices& services);

} // namespace lumivale::server
