#pragma once

#include "support/live_service.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace lumivale::test {

// The demo world seen by its three people: tokens, ids and the rooms the chat tests talk in.
class ChatWorld {
public:
    ChatWorld();

    LiveService service;
    std::string alice, bob, carol; // tokens
    std::int64_t aliceId = 0, bobId = 0, carolId = 0;
    std::int64_t aliceBob = 0, aliceCarol = 0, group = 0, aiRoom = 0;

    // The envelope of POST /chat/message.
    nlohmann::json send(const std::string& token, const nlohmann::json& form) const;
    // A text form for the room.
    static nlohmann::json text(std::int64_t roomId, const std::string& content,
                               const std::string& clientId = {});
    // The caller's conversation record of the room (the envelope's data).
    nlohmann::json contact(const std::string& token, std::int64_t roomId) const;
};

// The next frame of that push kind, skipping others (presence notices arrive whenever people connect).
nlohmann::json nextPush(WsClient& socket, int type);

} // namespace lumivale::test
