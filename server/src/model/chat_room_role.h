#pragma once

namespace lumivale::server {

// A member's role in a group room.
enum class ChatRoomRoleEnum : int {
    OWNER = 1,
    ADMIN = 2,
    MEMBER = 3,
};

} // namespace lumivale::server
