/*
 * Defines the numeric frame types for both directions, pushes and client frames, from two X-macro
 * lists. Each list is expanded twice, once into an enum class stored as int and once into a
 * constexpr array, so an entry added to a list reaches both. The lists are undefined again at the
 * end, so code that includes this header can't expand them.
 */
#pragma once

#include "model/named_values.h"

namespace lumivale::server {

// The `type` of a pushed frame's `data`, as the client dispatches it; 7 is unassigned.
#define LUMIVALE_PUSH_TYPES(X)                                                                               \
    X(MESSAGE, 1)                                                                                            \
    X(ONLINE_OFFLINE_NOTIFY, 2)                                                                              \
    X(RECALL, 3)                                                                                             \
    X(APPLY, 4)                                                                                              \
    X(MEMBER_CHANGE, 5)                                                                                      \
    X(TOKEN_EXPIRED_ERR, 6)                                                                                  \
    X(DELETE, 8)                                                                                             \
    X(RTC_CALL, 9)                                                                                           \
    X(PIN_CONTACT, 10)                                                                                       \
    X(AI_STREAM, 11)                                                                                         \
    X(UPDATE_CONTACT_INFO, 12)                                                                               \
    X(MSG_REACTION, 13)

// The `type` of frames a client sends.
#define LUMIVALE_CLIENT_FRAME_TYPES(X)                                                                       \
    X(CHECK_TOKEN, 1)                                                                                        \
    X(HEARTBEAT, 2)

enum class PushType : int { LUMIVALE_PUSH_TYPES(LUMIVALE_ENUMERATOR) };
// The array's length and element type are deduced from the expansion, so no count needs updating
// when an entry is added.
inline constexpr std::array kPushTypes{LUMIVALE_PUSH_TYPES(LUMIVALE_NAMED_NUMBER)};

// These numbers overlap with the pushed ones: 1 is CHECK_TOKEN here and MESSAGE in PushType. A
// bare number means something only with its direction, which the two separate enum classes keep
// apart.
enum class ClientFrameType : int { LUMIVALE_CLIENT_FRAME_TYPES(LUMIVALE_ENUMERATOR) };
inline constexpr std::array kClientFrameTypes{LUMIVALE_CLIENT_FRAME_TYPES(LUMIVALE_NAMED_NUMBER)};

#undef LUMIVALE_PUSH_TYPES
#undef LUMIVALE_CLIENT_FRAME_TYPES

} // namespace lumivale::server
