#include "group/group_routes.h"

#include "chat/message_rules.h"
#include "http/api_error.h"
#include "http/envelope.h"

namespace lumivale::server {

namespace {

Response members(GroupServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto roomId = message_rules::pathId("roomId", request.pathParam("roomId"));
    const auto list = services.database.withConnection([&](SQLite::Database& connection) {
        const auto access = services.chats.access(connection, roomId, session.userId);
        if (!access || access->type != RoomType::GROUP)
            throw ApiError(ResultCode::DELETE_NOEXIST_ERR, "群聊不存在");
        if (!access->role)
            throw ApiError(ResultCode::PERMISSION_ERR, "你不是该群成员");
        return services.groups.members(connection, roomId);
    });
    return success(list);
}

} // namespace

RouteTable groupRoutes(GroupServices& services) {
    auto& s = services;
    return {
        {restinio::http_method_get(), "/chat/room/group/member/list/:roomId",
         [&s](const Request& r) { return members(s, r); }},
    };
}

} // namespace lumivale::server
