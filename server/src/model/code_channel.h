#pragma once

#include "model/named_values.h"

namespace lumivale::server {

// Where a verification code goes: the query `type` of the code requests (the client's CodeTargetType).
#define LUMIVALE_CODE_CHANNELS(X)                                                                            \
    X(PHONE, 0)                                                                                              \
    X(EMAIL, 1)

enum class CodeChannel : int { LUMIVALE_CODE_CHANNELS(LUMIVALE_ENUMERATOR) };
inline constexpr std::array kCodeChannels{LUMIVALE_CODE_CHANNELS(LUMIVALE_NAMED_NUMBER)};

#undef LUMIVALE_CODE_CHANNELS

} // namespace lumivale::server
