#pragma once

#include "http/route.h"
#include "release/release_services.h"

namespace lumivale::server {

// GET /res/app/latest[?target=<platform>] (below /api): the release manifest, or 204 No Content when
// no release is published (or it has no package for the target).
RouteTable releaseManifestRoutes(ReleaseServices& services);
// GET /release/<file> (at the root): the release's package files.
RouteTable releasePackageRoutes(ReleaseServices& services);

} // namespace lumivale::server
