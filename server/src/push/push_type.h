#pragma once

namespace lumivale::server {

// The `type` of a pushed frame's `data`, as the client dispatches it.
enum class PushType : int {
    MESSAGE = 1,
    ONLINE_OFFLINE_NOTIFY = 2,
    RECALL = 3,
    APPLY = 4,
    MEMBER_CHANGE = 5,
    TOKEN_EXPIRED_ERR = 6,
    DELETE = 8,
    RTC_CALL = 9,
    PIN_CONTACT = 10,
    AI_STREAM = 11,
    UPDATE_CONTACT_INFO = 12,
    MSG_REACTION = 13,
};

// The `type` of frames a client sends.
enum class ClientFrameType : int {
    CHECK_TOKEN = 1,
    HEARTBEAT = 2,
};

} // namespace lumivale::server
