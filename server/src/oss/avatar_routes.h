#pragma once

#include "auth/authenticator.h"
#include "http/route.h"
#include "oss/object_store.h"

namespace lumivale::server {

inline constexpr std::size_t kMaxAvatarBytes = 2 * 1024 * 1024;

// PUT /user/info/avatar (below /api): a new picture stored in the object store and set on the user.
// `transportBodyLimit`: what the connection reads at most, which the route's own limit may not pass.
RouteTable avatarRoutes(ObjectStore& store, const Authenticator& authenticator,
                        std::size_t transportBodyLimit);

} // namespace lumivale::server
