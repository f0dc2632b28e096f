#pragma once

#include "model/named_values.h"

namespace lumivale::server {

// `activeStatus` of friends and members: whether the user has a push connection open.
#define LUMIVALE_OFFLINE_TYPES(X)                                                                            \
    X(ONLINE, 1)                                                                                             \
    X(OFFLINE, 0)

enum class ChatOfflineType : int { LUMIVALE_OFFLINE_TYPES(LUMIVALE_ENUMERATOR) };
inline constexpr std::array kChatOfflineTypes{LUMIVALE_OFFLINE_TYPES(LUMIVALE_NAMED_NUMBER)};

#undef LUMIVALE_OFFLINE_TYPES

} // namespace lumivale::server
