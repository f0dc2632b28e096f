#pragma once

#include "group/group_store.h"
#include "group/invite_permission.h"
#include "http/json_object.h"
#include "http/request.h"
#include "model/chat_room_role.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace lumivale::server {

// One setting an update asks to change, with its checked value.
struct GroupChange {
    GroupField field = GroupField::NAME;
    nlohmann::json value;
};

// Who may do what in a group, and the shapes of group input. Input checks throw PARAM_ERR naming the field.
namespace group_rules {

inline constexpr std::size_t kMaxName = 30;
inline constexpr std::size_t kMaxNotice = 200;
inline constexpr std::size_t kMaxAvatarKey = 255;
inline constexpr std::int64_t kMaxMembers = 500;

// Owner above admins above members; one acts on another member only from a higher rank.
bool outranks(ChatRoomRoleEnum actor, ChatRoomRoleEnum target);
bool mayInvite(InvitePermission permission, ChatRoomRoleEnum role);

// The one change an update body asks for: `name`, `avatar`, or `detail` with `notice` or
// `invitePermission`.
GroupChange change(const JsonObject& body);
// The `:roomId` of the path.
std::int64_t roomParam(const Request& request);
// An object key for a group picture.
std::string avatarKey(const JsonObject& body);

} // namespace group_rules

} // namespace lumivale::server
