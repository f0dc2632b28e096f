#pragma once

#include "contact/contact_services.h"
#include "http/route.h"

namespace lumivale::server {

// Friend applications: for now only the unread count of the side menu's badge.
RouteTable friendApplyRoutes(ContactServices& services);

} // namespace lumivale::server
