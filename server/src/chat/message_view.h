#pragma once

#include "model/message_type.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace lumivale::server {

enum class MessageState : int { NORMAL = 0, RECALLED = 1, DELETED = 2 };

// A stored message with the names it is shown with.
struct StoredMessage {
    std::int64_t id = 0;
    std::int64_t roomId = 0;
    std::int64_t fromUid = 0;
    std::string fromNick;
    std::string fromAvatar;
    std::string fromGender;
    int type = 0; // any value: the development route stores unknown types too
    std::string content;
    nlohmann::json body; // null when absent
    std::int64_t sendTime = 0;
    MessageState state = MessageState::NORMAL;
    std::int64_t deletedBy = 0;
    std::string deleterNick;
    std::optional<std::string> clientId;
};

// The record as `viewerId` sees it: recalled and deleted messages become their notices, without body.
nlohmann::json messageRecord(const StoredMessage& message, std::int64_t viewerId,
                             nlohmann::json reactions = nlohmann::json::array());

// The text a list shows for the message, before any sender prefix.
std::string messagePreview(const StoredMessage& message, std::int64_t viewerId);

// "1'15\"" and the like; empty for 0.
std::string durationLabel(std::int64_t seconds);

} // namespace lumivale::server
