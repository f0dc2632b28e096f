/*
 * Expands one list of message kinds into an enum and a table of names and numbers. Both come from
 * the same rows, so a new kind is added by one row in the list. The numbers are written out, so
 * the order of the rows does not affect them.
 */
#pragma once

#include "model/named_values.h"

namespace lumivale::server {

// `message.type` on the wire and in storage.
#define LUMIVALE_MESSAGE_TYPES(X)                                                                            \
    X(TEXT, 1)                                                                                               \
    X(RECALL, 2)                                                                                             \
    X(IMG, 3)                                                                                                \
    X(FILE, 4)                                                                                               \
    X(SOUND, 5)                                                                                              \
    X(VIDEO, 6)                                                                                              \
    X(EMOJI, 7)                                                                                              \
    X(SYSTEM, 8)                                                                                             \
    X(AI_CHAT, 9)                                                                                            \
    X(DELETE, 10)                                                                                            \
    X(RTC, 11)                                                                                               \
    X(AI_CHAT_REPLY, 12)                                                                                     \
    X(GROUP_NOTICE, 13)

// Since the numbers are on the wire and in storage, changing one would give existing messages
// another meaning.
enum class MessageType : int { LUMIVALE_MESSAGE_TYPES(LUMIVALE_ENUMERATOR) };
// The array's size is deduced from the rows, so it grows with the list; RECALL, for example,
// becomes {"RECALL", 2}.
inline constexpr std::array kMessageTypes{LUMIVALE_MESSAGE_TYPES(LUMIVALE_NAMED_NUMBER)};

#undef LUMIVALE_MESSAGE_TYPES

} // namespace lumivale::server
