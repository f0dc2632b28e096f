/*
 * Serves one GET route that turns the user id in the path into a public profile. The handler
 * authenticates, then parses the id, then looks it up on a database connection; a malformed id or
 * an unknown user leaves by exception.
 */
#include "community/community_routes.h"

#include "http/api_error.h"
#include "http/envelope.h"

#include <charconv>

namespace lumivale::server {

namespace {

std::int64_t userIdParam(const Request& request) {
    const auto text = request.pathParam("id");
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // from_chars stops quietly at the first non-digit, so the end check is what rejects "12abc".
    // Overflow shows up in `error`, while "0" and "-5" parse and fail the last test.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || id <= 0)
        throw paramError("参数 id 应为用户 ID（正整数）");
    return id;
}

Response profile(CommunityServices& services, const Request& request) {
    services.authenticator.require(request);
    const auto id = userIdParam(request);
    const auto found = services.database.withConnection(
        [&](Connection& connection) { return services.users.publicProfile(connection, id); });
    if (!found)
        throw ApiError(ResultCode::SELECT_ERR, "用户不存在");
    return success(*found);
}

} // namespace

RouteTable communityRoutes(CommunityServices& services) {
    auto& s = services;
    return {
        {restinio::http_method_get(), "/community/user/:id",
         [&s](const Request& r) { return profile(s, r); }},
    };
}

} // namespace lumivale::server
