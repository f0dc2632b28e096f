#pragma once

#include "chat/chat_store.h"
#include "model/chat_room_role.h"
#include "storage/connection.h"

#include <cstdint>

namespace lumivale::server::group_access {

// The caller's role in the group: DELETE_NOEXIST_ERR when the room is no group, PERMISSION_ERR when the
// caller is not (or no longer) a member.
ChatRoomRoleEnum memberRole(const ChatStore& chats, Connection& connection, std::int64_t roomId,
                            std::int64_t userId);
// PERMISSION_ERR unless the caller owns the group.
void requireOwner(const ChatStore& chats, Connection& connection, std::int64_t roomId, std::int64_t userId);

} // namespace lumivale::server::group_access
