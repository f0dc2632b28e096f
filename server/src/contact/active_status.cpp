/*
 * Rewrites the JSON array in place, asking the push hub about each record's `userId`, which must
 * be a decimal string because std::stoll throws otherwise.
 */
#include "contact/active_status.h"

#include "contact/chat_offline_type.h"

#include <string>

namespace lumivale::server {

void markActive(nlohmann::json& records, const PushHub& hub) {
    for (auto& record : records) {
        const bool online = hub.isOnline(std::stoll(record.at("userId").get<std::string>()));
        record["activeStatus"] =
            static_cast<int>(online ? ChatOfflineType::ONLINE : ChatOfflineType::OFFLINE);
    }
}

} // namespace lumivale::server
