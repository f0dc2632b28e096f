/*
 * Decides what a caller may do in a group by turning the store's access record into a role or an
 * ApiError. The checks use the caller's connection, so they can share a transaction with the
 * change they guard.
 */
#include "group/group_access.h"

#include "http/api_error.h"

namespace lumivale::server::group_access {

ChatRoomRoleEnum memberRole(const ChatStore& chats, Connection& connection, std::int64_t roomId,
                            std::int64_t userId) {
    const auto access = chats.access(connection, roomId, userId);
    // An unknown room and a room of another type give the same error.
    if (!access || access->type != RoomType::GROUP)
        throw ApiError(ResultCode::DELETE_NOEXIST_ERR, "群聊不存在");
    if (!access->role)
        throw ApiError(ResultCode::PERMISSION_ERR, "你不是该群成员");
    return *access->role;
}

void requireOwner(const ChatStore& chats, Connection& connection, std::int64_t roomId, std::int64_t userId) {
    // memberRole throws first for a missing group or a caller outside it, so this error is left
    // for members who are not the owner.
    if (memberRole(chats, connection, roomId, userId) != ChatRoomRoleEnum::OWNER)
        throw ApiError(ResultCode::PERMISSION_ERR, "仅群主可以这样做");
}

} // namespace lumivale::server::group_access
