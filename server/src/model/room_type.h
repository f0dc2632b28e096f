/*
 * Expands one list of room kinds into an enum and a table of names and numbers.
 */
#pragma once

#include "model/named_values.h"

namespace lumivale::server {

// SELF is one-to-one with a friend.
#define LUMIVALE_ROOM_TYPES(X)                                                                               \
    X(GROUP, 1)                                                                                              \
    X(SELF, 2)                                                                                               \
    X(AI_CHAT, 3)

// The values start at 1, so a zero-initialised RoomType matches no member.
enum class RoomType : int { LUMIVALE_ROOM_TYPES(LUMIVALE_ENUMERATOR) };
// GROUP becomes the entry {"GROUP", 1}.
inline constexpr std::array kRoomTypes{LUMIVALE_ROOM_TYPES(LUMIVALE_NAMED_NUMBER)};

#undef LUMIVALE_ROOM_TYPES

} // namespace lumivale::server
