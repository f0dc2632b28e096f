#pragma once

#include "chat/chat_services.h"
#include "contact/contact_services.h"
#include "http/route.h"

namespace lumivale::server {

// Friends: list, search among them and among all users, friendship check and deletion. `chat` gives the
// presence of the listed people and the conversations a deletion hides.
RouteTable friendRoutes(ContactServices& services, ChatServices& chat);

// Friend applications: received page (which marks them read), unread count, apply, accept, reject.
// Accepting makes the pair friends with their private room and greets them in it.
RouteTable friendApplyRoutes(ContactServices& services, ChatServices& chat);

} // namespace lumivale::server
