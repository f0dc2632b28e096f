/*
 * Expands one macro list into both an enum and a constexpr array, so the two cannot drift apart.
 * The numbers are stored in `friend_applies.status`, and the apply store's SQL tests for pending
 * with a literal 0.
 */
#pragma once

#include "model/named_values.h"

namespace lumivale::server {

// Where a friend application stands; the client's names, `Argee` included.
#define LUMIVALE_APPLY_STATUSES(X)                                                                           \
    X(Load, 0)                                                                                               \
    X(Argee, 1)                                                                                              \
    X(Reject, 2)

enum class ChatApplyStatusType : int { LUMIVALE_APPLY_STATUSES(LUMIVALE_ENUMERATOR) };
inline constexpr std::array kChatApplyStatusTypes{LUMIVALE_APPLY_STATUSES(LUMIVALE_NAMED_NUMBER)};

#undef LUMIVALE_APPLY_STATUSES

} // namespace lumivale::server
