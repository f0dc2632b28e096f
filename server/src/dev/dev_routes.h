#pragma once

#include "http/route.h"
#include "mail/dev_outbox.h"
#include "push/push_hub.h"

namespace lumivale::server {

// Development only (--dev): the codes "sent" so far, and pushing a frame to users by hand.
RouteTable devRoutes(const DevOutbox& outbox, PushHub& hub);

} // namespace lumivale::server
