#pragma once

#include "chat_fixture.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumivale::test {

// The demo world with what the friend and group tests add: calls under /api, the pushes one socket got,
// and pictures a user owns.
class SocialWorld : public ChatWorld {
public:
    static constexpr int kOnlinePush = 2;
    static constexpr int kApplyPush = 4;
    static constexpr int kMemberPush = 5;
    static constexpr int kMessagePush = 1;

    nlohmann::json call(std::string_view method, const std::string& path, const std::string& token,
                        const nlohmann::json& body = nullptr) const;
    int code(std::string_view method, const std::string& path, const std::string& token,
             const nlohmann::json& body = nullptr) const;

    // The payloads of `type` the socket received before a marker sent now: the service queues a user's
    // frames in order, so everything an earlier request caused comes first.
    std::vector<nlohmann::json> pushes(WsClient& socket, std::int64_t userId, int type) const;

    // An object key recorded as uploaded by the user.
    std::string ownPicture(std::int64_t userId) const;
    // The id of a user found by username.
    std::int64_t idOf(const std::string& username) const;
    // Creates a group as `token` with the friends `uids`; answers the new room.
    std::int64_t createGroup(const std::string& token, std::int64_t ownerId,
                             const std::vector<std::int64_t>& uids) const;

private:
    mutable int m_pictures = 0;
};

} // namespace lumivale::test
