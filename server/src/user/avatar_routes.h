#pragma once

#include "http/route.h"
#include "user/user_services.h"

namespace lumivale::server {

inline constexpr std::size_t kMaxAvatarBytes = 2 * 1024 * 1024;

// PUT /user/info/avatar (below /api): a new picture stored in the object store and set on the user.
RouteTable avatarRoutes(UserServices& services);

} // namespace lumivale::server
