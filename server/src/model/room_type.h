#pragma once

namespace lumivale::server {

enum class RoomType : int {
    GROUP = 1,
    SELF = 2, // one-to-one with a friend
    AI_CHAT = 3,
};

} // namespace lumivale::server
