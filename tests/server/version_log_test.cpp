// The version log behind the update badge and the settings' update history.
#include "support/server_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace lumivale::test;

namespace {

// Each test gets its own fixture object, but all of them query one server started with the demo
// seed. The expected versions, order and totals below depend on that seed, so a test that changed
// the log could upset the others.
class VersionLogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The directory must exist first, because the server's data and log paths both lie inside
        // it.
        s_dir = std::make_unique<TempDir>();
        s_server = std::make_unique<ServerProcess>(s_dir->path() / "data", s_dir->path() / "server.log",
                                                   std::vector<std::string>{"--seed", "demo"});
    }
    static void TearDownTestSuite() {
        // Reverse order of setup: the server object goes while its directory is still there.
        s_server.reset();
        s_dir.reset();
    }

    // Keeps the order of the records, so comparing the result with a list checks sorting as well
    // as content.
    static std::vector<std::string> versions(const nlohmann::json& records) {
        std::vector<std::string> names;
        for (const auto& record : records)
            names.push_back(record["version"]);
        return names;
    }

    // Static because the suite-level setup has no fixture object to store them in.
    static inline std::unique_ptr<TempDir> s_dir;
    static inline std::unique_ptr<ServerProcess> s_server;
};

TEST_F(VersionLogTest, FindsTheLatestOrOneVersion) {
    struct Case {
        std::string asked;
        int code;
        std::optional<std::string> version;
        bool latest = false;
    };
    // A leading "v" is accepted but not echoed: "v0.9.5" returns "0.9.5". The unknown 2.0.0 has no
    // expected version, which selects the null check on data.
    const std::vector<Case> cases{
        {"latest", 20000, "1.0.0", true}, {"1.0.0", 20000, "1.0.0", true}, {"v0.9.5", 20000, "0.9.5", false},
        {"0.9.0", 20000, "0.9.0", false}, {"2.0.0", 20003, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const auto json = s_server->client().get("/api/res/app/version/" + c.asked).json();
        EXPECT_EQ(json["code"], c.code);
        if (!c.version) {
            EXPECT_TRUE(json["data"].is_null());
            continue;
        }
        EXPECT_EQ(json["data"]["version"], *c.version);
        EXPECT_EQ(json["data"]["isLatest"], c.latest);
        EXPECT_FALSE(json["data"]["noticeSummary"].get<std::string>().empty());
        EXPECT_TRUE(json["data"]["createTime"].is_number_integer());
    }
}

TEST_F(VersionLogTest, PagesThroughTheLog) {
    struct Case {
        std::string page;
        std::string body;
        int code;
        std::vector<std::string> versions;
        int total = 0;
        int pages = 0;
    };
    // Each page string is number/size. Three records at size 2 make two pages, so "3/2" succeeds
    // with no records but still reports total 3. The "%" keyword matches nothing, which shows it
    // is taken literally and not as a wildcard.
    const std::vector<Case> cases{
        {"1/2", R"({"timeSortKey":"create","timeSort":"desc"})", 20000, {"1.0.0", "0.9.5"}, 3, 2},
        {"2/2", R"({"timeSortKey":"create","timeSort":"desc"})", 20000, {"0.9.0"}, 3, 2},
        {"3/2", "{}", 20000, {}, 3, 2},
        {"1/10", "", 20000, {"1.0.0", "0.9.5", "0.9.0"}, 3, 1},
        {"1/10", R"({"timeSortKey":"update","timeSort":"asc"})", 20000, {"0.9.0", "0.9.5", "1.0.0"}, 3, 1},
        {"1/10", R"({"isLatest":true})", 20000, {"1.0.0"}, 1, 1},
        {"1/10", R"({"keyword":"托盘"})", 20000, {"0.9.5"}, 1, 1},
        {"1/10", R"({"keyword":"%"})", 20000, {}, 0, 0},
        {"0/10", "{}", 40003, {}},
        {"1/101", "{}", 40003, {}},
        {"1/x", "{}", 40003, {}},
        {"1/10", R"({"timeSort":"sideways"})", 40003, {}},
        {"1/10", R"({"timeSortKey":"name"})", 40003, {}},
        {"1/10", R"({"isLatest":"yes"})", 40003, {}},
        {"1/10", "[]", 40003, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page + " " + c.body);
        const auto json = s_server->client().postJson("/api/res/app/version/" + c.page, c.body).json();
        // Ends the whole test on a mismatch, so the paging fields are not read from an unexpected
        // reply.
        ASSERT_EQ(json["code"], c.code) << json.dump();
        if (c.code != 20000)
            continue;
        EXPECT_EQ(versions(json["data"]["records"]), c.versions);
        EXPECT_EQ(json["data"]["total"], c.total);
        EXPECT_EQ(json["data"]["pages"], c.pages);
        // std::stoi stops at the slash, so "2/2" gives 2.
        EXPECT_EQ(json["data"]["current"], std::stoi(c.page));
    }
}

// Updaters read 204 No Content as "no update"; a 404 would be reported as a failed check.
TEST_F(VersionLogTest, NoReleaseConfiguredMeansNoUpdate) {
    // The answer must be the same with and without a target in the query.
    for (const std::string target : {"/api/res/app/latest", "/api/res/app/latest?target=linux-x86_64"}) {
        SCOPED_TRACE(target);
        const auto response = s_server->client().get(target);
        EXPECT_EQ(response.status, 204);
        EXPECT_EQ(response.body, "");
    }
}

} // namespace
