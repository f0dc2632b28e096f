#include "res/res_routes.h"

#include "http/envelope.h"
#include "res/system_constants.h"

namespace lumivale::server {

namespace {

// The translation providers this service offers, by the id the client stores as its choice; the
// client's default choice is 1. The list is the same for everyone, so it needs no session.
nlohmann::json translationTools() {
    return nlohmann::json::array({{{"value", 1}, {"label", "岚讯翻译"}}});
}

} // namespace

RouteTable resRoutes() {
    // Serialised once: neither answer changes while the service runs.
    return {
        {restinio::http_method_get(), "/res/system/constant",
         [answer = success(SystemConstants::toJson())](const Request&) { return answer; }},
        {restinio::http_method_get(), "/res/utils/translation/list",
         [answer = success(translationTools())](const Request&) { return answer; }},
    };
}

} // namespace lumivale::server
