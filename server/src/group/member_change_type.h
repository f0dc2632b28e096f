/*
 * Builds the enum and its table of numbers from one list, so the two can't drift apart; the
 * numbers go out to clients in pushes, so changing one changes what those clients are told.
 */
#pragma once

#include "model/named_values.h"

namespace lumivale::server {

// `changeType` of a member-change push; DEL: the group was dissolved.
#define LUMIVALE_MEMBER_CHANGE_TYPES(X)                                                                      \
    X(JOIN, 1)                                                                                               \
    X(LEAVE, 2)                                                                                              \
    X(DEL, 3)

enum class MemberChangeType : int { LUMIVALE_MEMBER_CHANGE_TYPES(LUMIVALE_ENUMERATOR) };
inline constexpr std::array kMemberChangeTypes{LUMIVALE_MEMBER_CHANGE_TYPES(LUMIVALE_NAMED_NUMBER)};

#undef LUMIVALE_MEMBER_CHANGE_TYPES

} // namespace lumivale::server
