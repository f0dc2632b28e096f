/*
 * Expands one list into text constants and a table pairing each name with its text.
 */
#pragma once

#include "model/named_values.h"

namespace lumivale::server {

// The client stores and shows the text itself.
#define LUMIVALE_GENDERS(X)                                                                                  \
    X(BOY, "男")                                                                                             \
    X(GIRL, "女")                                                                                            \
    X(DEFAULT, "保密")

namespace Gender {
// Each expansion ends in its own semicolon, so none follows here.
LUMIVALE_GENDERS(LUMIVALE_TEXT_CONSTANT)
} // namespace Gender
// The value is the text, the name only a label.
inline constexpr std::array kGenders{LUMIVALE_GENDERS(LUMIVALE_NAMED_TEXT)};

#undef LUMIVALE_GENDERS

} // namespace lumivale::server
