/*
 * Expands one list of account kinds into an enum and a table of names and numbers.
 */
#pragma once

#include "model/named_values.h"

namespace lumivale::server {

// Kind of an account, stored in `users.user_type`.
#define LUMIVALE_USER_TYPES(X)                                                                               \
    X(CUSTOMER, 0)                                                                                           \
    X(ADMIN, 1)                                                                                              \
    X(SERVICE, 2)                                                                                            \
    X(ROBOT, 3)

// CUSTOMER is 0, so a zero-initialised UserType is a customer.
enum class UserType : int { LUMIVALE_USER_TYPES(LUMIVALE_ENUMERATOR) };
// Built from the same rows, for example {"ROBOT", 3}.
inline constexpr std::array kUserTypes{LUMIVALE_USER_TYPES(LUMIVALE_NAMED_NUMBER)};

#undef LUMIVALE_USER_TYPES

} // namespace lumivale::server
