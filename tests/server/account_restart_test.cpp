// Accounts, sessions and profile changes survive a restart of the real service binary.
#include "support/server_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace lumivale::test;

namespace {

// The first server lives in an inner scope and must exit with 0 before the second one starts on
// the same data directory. Only what reached the disk can therefore answer the later requests.
TEST(AccountRestartTest, EverythingWrittenSurvivesARestart) {
    TempDir dir;
    const auto data = dir.path() / "data";
    const auto log = dir.path() / "server.log";
    std::string token;
    {
        ServerProcess server(data, log, {"--dev"});
        const auto client = server.client();
        const auto registered = client.postJson(
            "/api/user/register/v2",
            R"({"type":2,"username":"lasting_user","password":"lasting_1","secondPassword":"lasting_1"})");
        // Registering already returns a session token as its data. The same token is used after
        // the restart, without signing in again, which proves that the session itself was kept.
        token = registered.json()["data"].get<std::string>();
        const auto changed = client.request("PUT", "/api/user/info", {{"Authorization", token}},
                                            R"({"nickname":"持久","birthday":"1999-09-09"})");
        ASSERT_EQ(changed.json()["code"], 20000);
        ASSERT_EQ(server.stop(SIGTERM), 0);
    }
    ServerProcess server(data, log, {"--dev"});
    const auto client = server.client();
    const auto info = client.get("/api/user/info", {{"Authorization", token}}).json();
    ASSERT_EQ(info["code"], 20000);
    EXPECT_EQ(info["data"]["nickname"], "持久");
    EXPECT_EQ(info["data"]["birthday"], "1999-09-09");
    const auto signIn =
        client.postJson("/api/user/login/pwd/all", R"({"username":"lasting_user","password":"lasting_1"})");
    EXPECT_EQ(signIn.json()["code"], 20000);
    // Nothing secret went to the log.
    EXPECT_EQ(readFile(log).find(token), std::string::npos);
    // The password was sent in both runs, at registration and at sign-in. It is not part of the
    // username lasting_user, so a logged name cannot trigger this check.
    EXPECT_EQ(readFile(log).find("lasting_1"), std::string::npos);
}

} // namespace
