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

} // namespace lumivale::server
