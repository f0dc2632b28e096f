// The push channel: token checked at the handshake, heartbeats keep a connection, silence ends it,
// frames reach every device, a client that never reads is cut off alone, presence reaches peers.
#include "support/live_service.h"

#include <gtest/gtest.h>

#include <thread>

using namespace lumivale::test;
using namespace std::chrono_literals;

namespace {

constexpr int kMessage = 1;
constexpr int kPresence = 2;

class PushChannelTest : public ::testing::Test {
protected:
    LiveService m_service;
};

TEST_F(PushChannelTest, HandshakeNeedsALiveToken) {
    const auto signedOut = m_service.signIn("bob_demo");
    m_service.call("DELETE", "/api/user/exit", signedOut, nlohmann::json::object());
    const std::vector<std::pair<std::string, int>> cases{
        {"/ws/", 40002},
        {"/ws/?Authorization=", 40002},
        {"/ws/?Authorization=forged", 40002},
        {"/ws/?Authorization=" + signedOut, 40007},
    };
    for (const auto& [target, code] : cases) {
        try {
            WsClient client("127.0.0.1", m_service.port(), target);
            ADD_FAILURE() << target << " was accepted";
        } catch (const WsRefused& refused) {
            EXPECT_EQ(refused.response.status, 401) << target;
            EXPECT_EQ(nlohmann::json::parse(refused.response.body)["code"], code) << target;
        }
    }
}

TEST(PushChannelTimeoutTest, HeartbeatsKeepTheConnectionAndSilenceClosesIt) {
    LiveService m_service([](lumivale::server::ServerConfig& config) { config.push.idleTimeout = 1s; });
    const auto token = m_service.signIn("alice_demo");
    const auto alice = m_service.userId(token);
    auto beating = m_service.connectPush(token);
    auto silent = m_service.connectPush(m_service.signIn("alice_demo", LiveService::kDemoPassword, "second"));

    // Three idle timeouts long, a beat every tenth of one.
    const auto beat = [&] { beating->sendText(R"({"type":2,"data":null})"); };
    for (int i = 0; i < 30; ++i) {
        beat();
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(silent->waitForClose());

    beat();
    m_service.push({alice}, kMessage, {{"n", 1}});
    EXPECT_EQ(beating->nextJson(), nlohmann::json::parse(R"({"data":{"type":1,"data":{"n":1}}})"));
}

TEST_F(PushChannelTest, FramesReachEveryDeviceOfEveryAddressedUser) {
    const auto aliceDesktop = m_service.signIn("alice_demo", LiveService::kDemoPassword, "desktop");
    const auto alicePhone = m_service.signIn("alice_demo", LiveService::kDemoPassword, "phone");
    const auto bob = m_service.signIn("bob_demo");
    std::vector<std::unique_ptr<WsClient>> sockets;
    for (const auto& token : {aliceDesktop, alicePhone, bob})
        sockets.push_back(m_service.connectPush(token));
    const auto carolToken = m_service.signIn("carol_demo");
    auto carol = m_service.connectPush(carolToken);

    m_service.push({m_service.userId(aliceDesktop), m_service.userId(bob)}, kMessage, {{"text", "hi"}});
    for (auto& socket : sockets) {
        auto frame = socket->nextJson();
        while (frame["data"]["type"] == kPresence)
            frame = socket->nextJson();
        EXPECT_EQ(frame["data"]["data"]["text"], "hi");
    }

    // Carol was not addressed: the next thing she sees is a frame sent to her later.
    m_service.push({m_service.userId(aliceDesktop)}, kMessage, {{"text", "only alice"}});
    m_service.push({m_service.userId(carolToken)}, kMessage, {{"text", "for carol"}});
    auto frame = carol->nextJson();
    while (frame["data"]["type"] == kPresence)
        frame = carol->nextJson();
    EXPECT_EQ(frame["data"]["data"]["text"], "for carol");
}

TEST(PushChannelBackpressureTest, AClientThatNeverReadsIsCutOffWhileOthersGoOn) {
    // A long idle timeout, so only falling behind can end the sleeper's connection.
    LiveService m_service([](lumivale::server::ServerConfig& config) {
        config.push.idleTimeout = 60s;
        config.push.maxQueuedBytes = 256 * 1024;
    });
    const auto sleeper = m_service.signIn("alice_demo", LiveService::kDemoPassword, "sleeper");
    const auto reader = m_service.signIn("alice_demo", LiveService::kDemoPassword, "reader");
    auto sleeping = m_service.connectPush(sleeper);
    auto reading = m_service.connectPush(reader);
    const auto alice = m_service.userId(reader);
    const std::string chunk(64 * 1024, 'x');

    // Far more than socket buffers hold; the reader keeps up, the sleeper never reads.
    for (int i = 0; i < 300; ++i) {
        m_service.push({alice}, kMessage, {{"i", i}, {"chunk", chunk}});
        ASSERT_EQ(reading->nextJson()["data"]["data"]["i"], i);
    }
    // Whatever reached the sleeper before the cut is followed by the end of the connection.
    EXPECT_NO_THROW(sleeping->waitForClose());
    m_service.push({alice}, kMessage, {{"i", "after"}});
    EXPECT_EQ(reading->nextJson()["data"]["data"]["i"], "after");
}

TEST_F(PushChannelTest, PresenceGoesToFriendsOnFirstConnectAndLastDisconnect) {
    auto bob = m_service.connectPush(m_service.signIn("bob_demo"));
    const auto aliceToken = m_service.signIn("alice_demo", LiveService::kDemoPassword, "one");
    const auto alice = std::to_string(m_service.userId(aliceToken));

    auto first = m_service.connectPush(aliceToken);
    EXPECT_EQ(bob->nextJson()["data"],
              nlohmann::json({{"type", kPresence},
                              {"data", {{"changeList", {{{"userId", alice}, {"activeStatus", 1}}}}}}}));
    auto second = m_service.connectPush(m_service.signIn("alice_demo", LiveService::kDemoPassword, "two"));
    first->sendFrame(WsClient::kClose, "");
    first->waitForClose();
    second->sendFrame(WsClient::kClose, "");
    second->waitForClose();

    // Only the last disconnect counts; the second connection and the first close said nothing.
    const auto next = bob->nextJson()["data"];
    EXPECT_EQ(next["type"], kPresence);
    EXPECT_EQ(next["data"]["changeList"][0]["activeStatus"], 0);
}

} // namespace
