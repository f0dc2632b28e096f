/*
 * Builds the enum and the table of accepted numbers from one list, so a new entry reaches both;
 * existing numbers must stay as they are, because stored rows would otherwise change meaning.
 */
#pragma once

#include "model/named_values.h"

namespace lumivale::server {

// Who may invite into a group, stored in `group_rooms.invite_permission`.
#define LUMIVALE_INVITE_PERMISSIONS(X)                                                                       \
    X(ANY, 0)                                                                                                \
    X(ADMIN, 1)                                                                                              \
    X(OWNER_ONLY, 2)

enum class InvitePermission : int { LUMIVALE_INVITE_PERMISSIONS(LUMIVALE_ENUMERATOR) };
inline constexpr std::array kInvitePermissions{LUMIVALE_INVITE_PERMISSIONS(LUMIVALE_NAMED_NUMBER)};

#undef LUMIVALE_INVITE_PERMISSIONS

} // namespace lumivale::server
