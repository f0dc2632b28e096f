#pragma once

#include "font/font_directory.h"
#include "http/route.h"

namespace lumivale::server {

// GET and HEAD /public/font/<file> (below /api): the client's font base URL.
RouteTable fontRoutes(const FontDirectory& fonts);

} // namespace lumivale::server
