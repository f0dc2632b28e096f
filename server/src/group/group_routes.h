#pragma once

#include "chat/chat_services.h"
#include "group/group_services.h"
#include "http/route.h"

namespace lumivale::server {

// Groups: list, detail, create, settings, members (page, list, invite, leave or dissolve, removal) and
// admins. `chat` carries the pushes and the clock. One table, in matching order: fixed paths such as
// `/chat/room/group/admin` come before the ones that take a room id.
RouteTable groupRoutes(GroupServices& services, ChatServices& chat);

// Parts of the table above, each in its own file.
RouteTable groupMemberRoutes(GroupServices& services, ChatServices& chat);
RouteTable groupAdminRoutes(GroupServices& services, ChatServices& chat);

} // namespace lumivale::server
