#pragma once

#include "http/route.h"
#include "oss/object_store.h"

namespace lumivale::server {

// GET /oss/<key>: stored objects for everyone who knows the key (keys are unguessable).
RouteTable objectRoutes(ObjectStore& store);

} // namespace lumivale::server
