/*
 * Sets up the shared demo world for the chat tests and wraps the requests they repeat.
 * Construction signs three people in, then reads Alice's conversation list to find the rooms. The
 * helpers build a form, send it, read a conversation and wait for a push.
 */
#include "chat_fixture.h"

#include <stdexcept>

namespace lumivale::test {

// Members are initialised in declaration order: the service, then the tokens, then the ids looked
// up with them.
ChatWorld::ChatWorld()
    : alice(service.signIn("alice_demo"))
    , bob(service.signIn("bob_demo"))
    , carol(service.signIn("carol_demo"))
    , aliceId(service.userId(alice))
    , bobId(service.userId(bob))
    , carolId(service.userId(carol)) {
    const auto page = service.call("GET", "/api/chat/contact/page?pageSize=100", alice)["data"]["list"];
    for (const auto& contact : page) {
        const std::int64_t room = contact["roomId"];
        // Types 1 and 3 identify their room alone; the others are told apart by the partner's id,
        // which arrives as a string.
        if (contact["type"] == 1)
            group = room;
        else if (contact["type"] == 3)
            aiRoom = room;
        else if (contact["targetUid"] == std::to_string(bobId))
            aliceBob = room;
        else if (contact["targetUid"] == std::to_string(carolId))
            aliceCarol = room;
    }
    // Zero means that a room was not found.
    if (!group || !aiRoom || !aliceBob || !aliceCarol)
        throw std::runtime_error("the demo world lacks a room: " + page.dump());
}

nlohmann::json ChatWorld::send(const std::string& token, const nlohmann::json& form) const {
    return service.call("POST", "/api/chat/message", token, form);
}

nlohmann::json ChatWorld::text(std::int64_t roomId, const std::string& content, const std::string& clientId) {
    nlohmann::json form{
        {"roomId", roomId}, {"msgType", 1}, {"content", content}, {"body", nlohmann::json::object()}};
    if (!clientId.empty())
        form["clientId"] = clientId;
    return form;
}

nlohmann::json ChatWorld::contact(const std::string& token, std::int64_t roomId) const {
    return service.call("GET", "/api/chat/contact/" + std::to_string(roomId), token)["data"];
}

nlohmann::json nextPush(WsClient& socket, int type) {
    // Frames of other kinds are dropped, so a later call cannot return them.
    for (;;) {
        auto frame = socket.nextJson();
        if (frame["data"]["type"] == type)
            return frame["data"]["data"];
    }
}

} // namespace lumivale::test
