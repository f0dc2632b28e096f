#pragma once

#include "group/member_change_type.h"
#include "push/push_hub.h"

#include <cstdint>
#include <vector>

namespace lumivale::server {

// Tells `recipients` that `userIds` joined or left the room, or (DEL) that it was dissolved by the first
// of them. Called after the change has committed.
void announceMemberChange(PushHub& hub, const std::vector<std::int64_t>& recipients, std::int64_t roomId,
                          const std::vector<std::int64_t>& userIds, MemberChangeType type);

// Tells `recipients` that the group's own record changed (name, picture, notice, invite rule, add-friend
// flag, a member's role), so they fetch the conversation again: a contact-info push naming only the room,
// which the per-user fields of that push (shield and notice status) never do. Called after the commit.
void announceGroupChange(PushHub& hub, const std::vector<std::int64_t>& recipients, std::int64_t roomId);

} // namespace lumivale::server
