#pragma once

#include "chat/chat_services.h"
#include "http/route.h"

namespace lumivale::server {

// Conversations: page, detail, restore, hide, pin and do-not-disturb.
RouteTable contactRoutes(ChatServices& services);

// Messages: send, page, read, recall, delete and reactions.
RouteTable messageRoutes(ChatServices& services);

} // namespace lumivale::server
