#pragma once

#include "http/route.h"
#include "release/release_feed.h"

namespace lumivale::server {

// GET /res/app/latest (below /api): the release manifest; without a release configured, SELECT_ERR.
RouteTable releaseManifestRoutes(const ReleaseFeed* feed);
// GET /release/<file> (at the root): the release's package files.
RouteTable releasePackageRoutes(const ReleaseFeed* feed);

} // namespace lumivale::server
