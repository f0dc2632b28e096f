// The service's log: one line per answer with method, path, status and time taken, and never a
// query string, a header value or a body, where tokens, codes and passwords travel.
#include "support/server_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <regex>

using namespace lumivale::test;

namespace {

TEST(AccessLogTest, RecordsEachAnswerWithoutSecrets) {
    TempDir dir;
    const auto log = dir.path() / "server.log";
    {
        ServerProcess server(dir.path() / "data", log);
        const auto client = server.client();
        client.get("/api/res/system/constant?Authorization=query-token-1",
                   {{"Authorization", "header-token-2"}, {"Cookie", "session=cookie-3"}});
        client.postJson("/api/user/login/pwd/all",
                        R"({"account":"alice_demo","password":"body-password-4"})");
        client.postJson("/api/res/system/constant", R"({"code": verification-code-5)");
        client.get("/ws/?Authorization=push-token-6");
        ASSERT_EQ(server.stop(SIGTERM), 0);
    }

    const auto text = readFile(log);
    for (const auto* secret : {"query-token-1", "header-token-2", "cookie-3", "body-password-4",
                               "verification-code-5", "push-token-6"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " leaked into:\n" << text;

    for (const auto* line :
         {R"(GET /api/res/system/constant 200 \d+\.\d ms)", R"(POST /api/user/login/pwd/all 200 \d+\.\d ms)",
          R"(POST /api/res/system/constant 405 \d+\.\d ms)", R"(GET /ws/ 400 \d+\.\d ms)"})
        EXPECT_TRUE(std::regex_search(text, std::regex(line))) << line << " missing from:\n" << text;
}

} // namespace
