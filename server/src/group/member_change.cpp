/*
 * Builds the pushes that tell clients about changed membership or a changed group record, and
 * hands them to the hub.
 */
#include "group/member_change.h"

#include <string>

namespace lumivale::server {

void announceMemberChange(PushHub& hub, const std::vector<std::int64_t>& recipients, std::int64_t roomId,
                          const std::vector<std::int64_t>& userIds, MemberChangeType type) {
    // One push per changed user: three joiners make three pushes to the whole recipient list, and
    // an empty userIds sends none.
    for (const auto userId : userIds)
        hub.sendToUsers(
            recipients, PushType::MEMBER_CHANGE,
            {{"roomId", roomId}, {"uid", std::to_string(userId)}, {"changeType", static_cast<int>(type)}});
}

void announceGroupChange(PushHub& hub, const std::vector<std::int64_t>& recipients, std::int64_t roomId) {
    hub.sendToUsers(recipients, PushType::UPDATE_CONTACT_INFO, {{"roomId", roomId}});
}

} // namespace lumivale::server
