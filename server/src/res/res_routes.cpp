#include "res/res_routes.h"

#include "http/envelope.h"
#include "res/system_constants.h"

namespace lumivale::server {

RouteTable resRoutes() {
    // Serialised once: the constants never change while the service runs.
    return {
        {restinio::http_method_get(), "/res/system/constant",
         [answer = success(SystemConstants::toJson())](const Request&) { return answer; }},
    };
}

} // namespace lumivale::server
