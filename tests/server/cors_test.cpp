// Which browser origins may read the service's answers: the application's own origin, the Vite dev
// server and origins given with --cors-origin; nobody else gets CORS headers.
#include "support/server_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace lumivale::test;

namespace {

// Starts one server process for the whole suite and sends it requests that differ mainly in their
// Origin header. CorsTest owns the temporary directory and the process, both static, so its tests
// and the parameterized CorsOriginTest cases talk to the same instance. Each OriginCase runs
// through two tests, a plain GET and an OPTIONS preflight, and its allowed flag decides whether
// exact CORS values or no CORS header at all is expected. Two further tests cover a request
// without an Origin and an error answer.
constexpr auto kConfiguredOrigin = "https://chat.example.com";

class CorsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The directory has to exist first, because the server's data folder and log file are
        // placed inside it.
        s_dir = std::make_unique<TempDir>();
        s_server =
            std::make_unique<ServerProcess>(s_dir->path() / "data", s_dir->path() / "server.log",
                                            std::vector<std::string>{"--cors-origin", kConfiguredOrigin});
    }
    static void TearDownTestSuite() {
        // Stop the server before the directory is removed, since its data and log live there.
        s_server.reset();
        s_dir.reset();
    }

    static HttpClient client() { return s_server->client(); }

    // Looks for the common prefix rather than one header name, so a refused origin fails the test
    // even if only a secondary header such as Access-Control-Expose-Headers slips through.
    static bool hasAnyCorsHeader(const HttpResponse& response) {
        for (const auto& [name, value] : response.headers) {
            if (name.starts_with("Access-Control-"))
                return true;
        }
        return false;
    }

    static inline std::unique_ptr<TempDir> s_dir;
    static inline std::unique_ptr<ServerProcess> s_server;
};

// One row of the origin table. The name becomes the suffix of the generated test name, so it must
// be unique and made of characters that are valid there.
struct OriginCase {
    std::string name;
    std::string origin;
    bool allowed;
};

class CorsOriginTest : public CorsTest, public ::testing::WithParamInterface<OriginCase> {};

TEST_P(CorsOriginTest, ShareAnswersOnlyWithAllowedOrigins) {
    const auto response = client().get("/api/res/system/constant", {{"Origin", GetParam().origin}});

    EXPECT_EQ(response.status, 200);
    // The call succeeds for refused origins too: the status and code are the same, and only the
    // headers tell the browser whether the page may read the answer.
    EXPECT_EQ(response.json()["code"], 20000);
    if (GetParam().allowed) {
        // The answer echoes the caller's origin exactly. A wildcard or a fixed origin would fail
        // for at least some of the allowed rows.
        EXPECT_EQ(response.header("Access-Control-Allow-Origin"), GetParam().origin);
        EXPECT_EQ(response.header("Access-Control-Expose-Headers"), "Authorization");
    } else {
        EXPECT_FALSE(hasAnyCorsHeader(response));
    }
}

TEST_P(CorsOriginTest, PreflightOnlyForAllowedOrigins) {
    const auto response =
        client().request("OPTIONS", "/api/res/system/constant",
                         {{"Origin", GetParam().origin},
                          {"Access-Control-Request-Method", "POST"},
                          {"Access-Control-Request-Headers", "authorization,content-type"}});

    // A preflight from a refused origin also gets 204; the refusal lies in the missing headers,
    // not in the status.
    EXPECT_EQ(response.status, 204);
    if (GetParam().allowed) {
        EXPECT_EQ(response.header("Access-Control-Allow-Origin"), GetParam().origin);
        EXPECT_EQ(response.header("Access-Control-Allow-Methods"), "GET, POST, PUT, DELETE, OPTIONS");
        EXPECT_EQ(response.header("Access-Control-Allow-Headers"),
                  "Authorization, Content-Type, Accept, Content-MD5");
        EXPECT_EQ(response.header("Access-Control-Expose-Headers"), "Authorization");
    } else {
        EXPECT_FALSE(hasAnyCorsHeader(response));
    }
}

// The refused rows include near misses that differ from an allowed origin in one part: port 3001
// instead of 3000, or http instead of https for the configured host. They would pass wrongly if
// only the host were compared. "null" is what browsers send for an opaque origin.
INSTANTIATE_TEST_SUITE_P(Origins, CorsOriginTest,
                         ::testing::Values(OriginCase{"AppScheme", "app://localhost", true},
                                           OriginCase{"ViteLocalhost", "http://localhost:3000", true},
                                           OriginCase{"ViteLoopback", "http://127.0.0.1:3000", true},
                                           OriginCase{"Configured", kConfiguredOrigin, true},
                                           OriginCase{"Stranger", "https://evil.example", false},
                                           OriginCase{"OtherPort", "http://localhost:3001", false},
                                           OriginCase{"ConfiguredOverHttp", "http://chat.example.com", false},
                                           OriginCase{"OpaqueNull", "null", false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CorsTest, RequestsWithoutOriginGetNoCorsHeaders) {
    EXPECT_FALSE(hasAnyCorsHeader(client().get("/api/res/system/constant")));
}

TEST_F(CorsTest, ErrorAnswersCarryCorsHeadersSoThePageCanReadThem) {
    // No route answers this path, so the headers must be added outside the normal handlers'
    // success path.
    const auto response = client().get("/api/nothing", {{"Origin", "app://localhost"}});

    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.json()["code"], 20003);
    EXPECT_EQ(response.header("Access-Control-Allow-Origin"), "app://localhost");
}

} // namespace
