#include "contact/friend_apply_routes.h"

#include "http/envelope.h"

namespace lumivale::server {

RouteTable friendApplyRoutes(ContactServices& services) {
    auto& s = services;
    return {
        // No applications can be made yet, so none is unread.
        {restinio::http_method_get(), "/chat/user/friend/apply/unread",
         [&s](const Request& r) {
             s.authenticator.require(r);
             return success({{"unReadCount", 0}});
         }},
    };
}

} // namespace lumivale::server
