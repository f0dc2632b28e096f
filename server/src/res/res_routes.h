#pragma once

#include "http/route.h"

namespace lumivale::server {

// Routes of the `/res/` area: system constants and the translation providers.
RouteTable resRoutes();

} // namespace lumivale::server
