/*
 * Expands one list of roles into an enum and a table of names and numbers.
 */
#pragma once

#include "model/named_values.h"

namespace lumivale::server {

// A member's role in a group room.
#define LUMIVALE_CHAT_ROOM_ROLES(X)                                                                          \
    X(OWNER, 1)                                                                                              \
    X(ADMIN, 2)                                                                                              \
    X(MEMBER, 3)

// Becomes OWNER = 1, ADMIN = 2, MEMBER = 3.
enum class ChatRoomRoleEnum : int { LUMIVALE_CHAT_ROOM_ROLES(LUMIVALE_ENUMERATOR) };
// Entries keep the list's order, starting with {"OWNER", 1}.
inline constexpr std::array kChatRoomRoles{LUMIVALE_CHAT_ROOM_ROLES(LUMIVALE_NAMED_NUMBER)};

#undef LUMIVALE_CHAT_ROOM_ROLES

} // namespace lumivale::server
