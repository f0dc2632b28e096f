#pragma once

#include "auth/authenticator.h"
#include "http/route.h"
#include "oss/object_storage.h"

namespace lumivale::server {

// `/res/user/{kind}` (a fresh key and its upload token) and `/res/user/files` (delete one's own
// object), below /api.
RouteTable uploadRoutes(ObjectStorage& storage, const Authenticator& authenticator);

} // namespace lumivale::server
