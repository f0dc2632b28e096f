#pragma once

#include "http/route.h"

namespace lumivale::server {

// Routes of the `/res/` area: system constants (uploads and the release feed come later).
RouteTable resRoutes();

} // namespace lumivale::server
