#pragma once

namespace lumivale::server {

// `message.type` on the wire and in storage.
enum class MessageType : int {
    TEXT = 1,
    RECALL = 2,
    IMG = 3,
    FILE = 4,
    SOUND = 5,
    VIDEO = 6,
    EMOJI = 7,
    SYSTEM = 8,
    AI_CHAT = 9,
    DELETE = 10,
    RTC = 11,
    AI_CHAT_REPLY = 12,
    GROUP_NOTICE = 13,
};

} // namespace lumivale::server
