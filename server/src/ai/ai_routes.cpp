/*
 * Answers one GET route that lists the enabled robots for a room: the caller is authenticated
 * first, then the room check and the robot query share one database connection, and a refusal
 * leaves as a thrown ApiError.
 */
#include "ai/ai_routes.h"

#include "chat/message_rules.h"
#include "http/api_error.h"
#include "http/envelope.h"

namespace lumivale::server {

namespace {

// Every enabled robot may be asked in any room the caller belongs to.
Response roomRobots(AiServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto roomId = message_rules::pathId("roomId", request.pathParam("roomId"));
    const auto list = services.database.withConnection([&](Connection& connection) {
        const auto access = services.chats.access(connection, roomId, session.userId);
        if (!access)
            throw ApiError(ResultCode::DELETE_NOEXIST_ERR, "会话不存在");
        // An access record without a role is a room that exists but does not count the caller as a
        // member.
        if (!access->role)
            throw ApiError(ResultCode::PERMISSION_ERR, "你不在该会话中");
        return services.robots.robots(connection);
    });
    return success(list);
}

} // namespace

RouteTable aiRoutes(AiServices& services) {
    auto& s = services;
    return {
        {restinio::http_method_get(), "/chat/ai/robot/list/:roomId",
         [&s](const Request& r) { return roomRobots(s, r); }},
    };
}

} // namespace lumivale::server
