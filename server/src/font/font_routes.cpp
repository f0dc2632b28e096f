/*
 * Serves font files over HTTP: the `file` part of the path is looked up in the FontDirectory, and
 * a name it does not find gets a plain 404 without a reason.
 */
#include "font/font_routes.h"

namespace lumivale::server {

namespace {

Response font(const FontDirectory& fonts, const Request& request) {
    const auto file = fonts.find(request.pathParam("file"));
    if (!file)
        return plainText(restinio::status_not_found(), "no such font");
    return serveFile(request, *file);
}

} // namespace

RouteTable fontRoutes(const FontDirectory& fonts) {
    // One handler serves GET and HEAD; it refers to `fonts`, which must outlive the table.
    const Handler serve = [&fonts](const Request& request) { return font(fonts, request); };
    return {
        {restinio::http_method_get(), "/public/font/:file", serve},
        {restinio::http_method_head(), "/public/font/:file", serve},
    };
}

} // namespace lumivale::server
