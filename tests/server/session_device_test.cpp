// Tokens per device: what a missing, unknown, signed-out, expired token or a disabled account gets;
// the device list; signing a device out ends its push connection.
#include "support/live_service.h"

#include <gtest/gtest.h>

using namespace lumivale::test;

namespace {

// Drives a running service over HTTP and push sockets to pin down how sessions behave per device.
// Each test signs in demo accounts, some with a browser's user agent string, and uses the returned
// tokens for the calls that follow. That string ties a session to a device: the list is parsed
// from it, a second sign-in with the same one replaces the first session, and a sign-out request
// names devices by it. Answers are judged by the code field of the JSON body.
constexpr std::string_view kDesktop =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.6099.71 "
    "Safari/537.36";
constexpr std::string_view kPhone =
    "Mozilla/5.0 (iPhone; CPU iPhone OS 17_1 like Mac OS X) AppleWebKit/605.1.15 "
    "(KHTML, like Gecko) Version/17.1 Mobile/15E148 Safari/604.1";

class SessionDeviceTest : public ::testing::Test {
protected:
    // Uses one signed-in read as a probe of a token: 20000 means the token works, while 40007 or
    // 40008 tells why it does not.
    int infoCode(std::string_view token) { return m_service.call("GET", "/api/user/info", token)["code"]; }

    // googletest builds a new fixture object for every test, so a disabled account or an advanced
    // clock is not carried over to the next test through this member.
    LiveService m_service;
};

TEST_F(SessionDeviceTest, EveryRouteBehindSignInRefusesBadTokens) {
    const auto token = m_service.signIn("alice_demo");
    const auto signedOut = m_service.signIn("bob_demo");
    // Fatal on failure, because the signedOut row below means nothing unless this token really was
    // ended.
    ASSERT_EQ(m_service.call("DELETE", "/api/user/exit", signedOut, nlohmann::json::object())["code"], 20000);

    // Each route is called with an empty JSON object, even those that need fields, so the expected
    // codes also require that a bad token is reported rather than a bad body.
    const std::vector<std::pair<std::string, std::string>> routes{
        {"GET", "/api/user/info"},       {"PUT", "/api/user/info"},
        {"GET", "/api/user/device"},     {"DELETE", "/api/user/device"},
        {"DELETE", "/api/user/exit"},    {"GET", "/api/community/user/1"},
        {"PUT", "/api/user/info/pwd"},   {"GET", "/api/chat/user/friend/apply/unread"},
        {"PUT", "/api/user/info/email"},
    };
    // A token the service does not know gives 40002, whether empty, nonsense or one character
    // longer than a live one. A token that was valid once and then signed out gives 40007.
    const std::vector<std::pair<std::string, int>> tokens{
        {"", 40002}, {"not-a-token", 40002}, {signedOut, 40007}, {token + "x", 40002}};
    for (const auto& [method, path] : routes)
        for (const auto& [value, code] : tokens)
            EXPECT_EQ(m_service.call(method, path, value, nlohmann::json::object())["code"], code)
                << method << " " << path << " with '" << value << "'";
}

TEST_F(SessionDeviceTest, ExpiredTokenAndDisabledAccount) {
    const auto token = m_service.signIn("alice_demo");
    // The status is changed in the database, not through a sign-out, so the session itself stays.
    // That is why the same token works again once the status is back to 1.
    m_service.exec("UPDATE users SET status = 0 WHERE username = 'alice_demo'");
    EXPECT_EQ(infoCode(token), 40008);
    m_service.exec("UPDATE users SET status = 1 WHERE username = 'alice_demo'");
    EXPECT_EQ(infoCode(token), 20000);
    // Moves the service's clock 744 hours ahead without waiting. An expired token then answers
    // like a signed-out one, with 40007 and not the 40002 of an unknown token.
    m_service.advance(std::chrono::hours(24 * 31));
    EXPECT_EQ(infoCode(token), 40007);
}

TEST_F(SessionDeviceTest, DevicesAreListedWithTheCallerMarked) {
    const auto desktop = m_service.signIn("alice_demo", LiveService::kDemoPassword, kDesktop);
    m_service.signIn("alice_demo", LiveService::kDemoPassword, kPhone);
    const auto answer = m_service.call("GET", "/api/user/device", desktop, nullptr, kDesktop);
    ASSERT_EQ(answer["code"], 20000);
    const auto& list = answer["data"];
    ASSERT_EQ(list.size(), 2u);
    // The list's order is not relied on: the entry marked isLocal is taken as the caller's. If
    // both were marked, other would be list[1] and its isLocal check below would fail.
    const auto& mine = list[0]["isLocal"] == true ? list[0] : list[1];
    const auto& other = list[0]["isLocal"] == true ? list[1] : list[0];
    EXPECT_EQ(mine["operatingSystem"], "Windows 10");
    // The desktop string also contains "Safari/537.36", so Chrome has to be recognised ahead of
    // Safari.
    EXPECT_EQ(mine["browser"], "Chrome");
    EXPECT_EQ(mine["browserVersion"]["version"], "120.0.6099.71");
    EXPECT_EQ(mine["ip"], "127.0.0.1");
    EXPECT_EQ(mine["ipInfo"]["city"], "0");
    // Parsed from "iPhone OS 17_1", with the underscore turned into a dot.
    EXPECT_EQ(other["operatingSystem"], "iOS 17.1");
    EXPECT_EQ(other["browser"], "Safari");
    EXPECT_EQ(other["isLocal"], false);
    EXPECT_EQ(other["userAgentString"], kPhone);
}

TEST_F(SessionDeviceTest, SigningInAgainOnTheSameDeviceReplacesItsSession) {
    const auto first = m_service.signIn("alice_demo", LiveService::kDemoPassword, kDesktop);
    const auto second = m_service.signIn("alice_demo", LiveService::kDemoPassword, kDesktop);
    // The replaced token counts as ended, not as unknown, and the list below shows one device
    // instead of two.
    EXPECT_EQ(infoCode(first), 40007);
    EXPECT_EQ(infoCode(second), 20000);
    EXPECT_EQ(m_service.call("GET", "/api/user/device", second)["data"].size(), 1u);
}

TEST_F(SessionDeviceTest, SigningADeviceOutEndsItsPushConnectionAndItsToken) {
    const auto desktop = m_service.signIn("alice_demo", LiveService::kDemoPassword, kDesktop);
    const auto phone = m_service.signIn("alice_demo", LiveService::kDemoPassword, kPhone);
    auto phoneSocket = m_service.connectPush(phone);
    auto desktopSocket = m_service.connectPush(desktop);

    // The body carries an array of user agent strings, here with one entry. The caller is the
    // desktop, so one device signs out another.
    const auto answer = m_service.call("DELETE", "/api/user/device", desktop,
                                       {{"userAgent", {std::string(kPhone)}}}, kDesktop);
    ASSERT_EQ(answer["code"], 20000) << answer.dump();

    // The phone is told why before it is cut off, so the frame has to be read first and the close
    // awaited after it.
    const auto frame = phoneSocket->nextJson();
    EXPECT_EQ(frame["code"], 40007);
    EXPECT_FALSE(frame["message"].get<std::string>().empty());
    EXPECT_EQ(frame["data"]["type"], 6);
    EXPECT_TRUE(phoneSocket->waitForClose());
    EXPECT_EQ(infoCode(phone), 40007);

    // The other device goes on.
    EXPECT_EQ(infoCode(desktop), 20000);
    // The push is addressed to the user and not to a device, so its arrival shows that the desktop
    // socket survived the phone's sign-out.
    m_service.push({m_service.userId(desktop)}, 1, {{"hello", "desktop"}});
    EXPECT_EQ(desktopSocket->nextJson()["data"]["data"]["hello"], "desktop");
}

TEST_F(SessionDeviceTest, SignOutEndsTheOwnPushConnection) {
    const auto token = m_service.signIn("alice_demo");
    auto socket = m_service.connectPush(token);
    ASSERT_EQ(m_service.call("DELETE", "/api/user/exit", token, nlohmann::json::object())["code"], 20000);
    EXPECT_EQ(socket->nextJson()["code"], 40007);
    EXPECT_TRUE(socket->waitForClose());
}

TEST_F(SessionDeviceTest, DeviceSignOutChecksItsList) {
    const auto token = m_service.signIn("alice_demo");
    // A missing list, a plain string, an empty array and entries that are not strings are
    // malformed and give 40003. A well-formed list that matches no device of the user gives 20002.
    const std::vector<std::pair<nlohmann::json, int>> cases{
        {nlohmann::json::object(), 40003},
        {{{"userAgent", "one string"}}, 40003},
        {{{"userAgent", nlohmann::json::array()}}, 40003},
        {{{"userAgent", {1, 2}}}, 40003},
        {{{"userAgent", {"never signed in here"}}}, 20002},
    };
    for (const auto& [body, code] : cases)
        EXPECT_EQ(m_service.call("DELETE", "/api/user/device", token, body)["code"], code) << body.dump();
}

} // namespace
