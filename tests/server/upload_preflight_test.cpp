// The upload API as the browser upload library reaches it from a page: each request is preflighted
// with the headers the library sets, and the browser sends the request only when the preflight
// allows its method and every one of those headers.
#include "support/server_process.h"
#include "support/temp_dir.h"
#include "upload_fixture.h"
#include "util/base64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>

using namespace lumivale::server;
using namespace lumivale::test;

namespace {

constexpr std::size_t kMiB = 1024 * 1024;
// Sent as Origin and expected back unchanged in the answers.
constexpr auto kOrigin = "app://localhost";

std::string lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A comma-separated header value as the browser reads it: trimmed, case-insensitive names.
std::vector<std::string> listOf(const std::string& value) {
    std::vector<std::string> items;
    std::stringstream stream(value);
    for (std::string item; std::getline(stream, item, ',');) {
        const auto first = item.find_first_not_of(' ');
        const auto last = item.find_last_not_of(' ');
        // An item of nothing but spaces is dropped, so an empty or blank header gives an empty
        // list. "POST, PUT" gives "post" and "put".
        if (first != std::string::npos)
            items.push_back(lower(item.substr(first, last - first + 1)));
    }
    return items;
}

// Lowers only the item; the list must already be lower case, as listOf returns it.
bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), lower(item)) != list.end();
}

// One server and one session serve a whole suite. The members are static because the suite-level
// set-up runs without a fixture object.
class UploadPreflightTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<TempDir>();
        // The demo seed supplies the account that the next step signs in with, so the server has
        // to be up before signIn is called.
        s_server = std::make_unique<ServerProcess>(s_dir->path() / "data", s_dir->path() / "server.log",
                                                   std::vector<std::string>{"--seed", "demo"});
        s_session = signIn(client(), "alice_demo");
    }
    static void TearDownTestSuite() {
        s_server.reset();
        s_dir.reset();
    }

    static HttpClient client() { return s_server->client(); }

    static inline std::unique_ptr<TempDir> s_dir;
    static inline std::unique_ptr<ServerProcess> s_server;
    static inline std::string s_session;
};

// One step of the library's upload sequence. The name becomes part of the test name, so it may
// hold only letters, digits and underscores and must be unique.
struct LibraryRequest {
    std::string name;
    std::string method;
    std::string pathTail;       // below /buckets/lumivale/objects/{key}/uploads
    std::string requestHeaders; // Access-Control-Request-Headers as Chromium sends it
};

// Inherits the suite set-up, but GoogleTest counts it as a suite of its own: set-up runs again for
// it and fills the same static members with a new server.
class UploadPreflightCaseTest : public UploadPreflightTest,
                                public ::testing::WithParamInterface<LibraryRequest> {};

TEST_P(UploadPreflightCaseTest, PreflightAllowsWhatTheLibrarySends) {
    const auto& step = GetParam();
    const auto response =
        client().request("OPTIONS", "/buckets/lumivale/objects/ZmlsZS8x/uploads" + step.pathTail,
                         {{"Origin", kOrigin},
                          {"Access-Control-Request-Method", step.method},
                          {"Access-Control-Request-Headers", step.requestHeaders}});

    ASSERT_EQ(response.status, 204);
    // A missing header is an empty optional, which equals no string, so absence fails here too.
    EXPECT_EQ(response.header("Access-Control-Allow-Origin"), kOrigin);
    // A missing header turns into an empty list, and the check fails instead of reading an empty
    // optional.
    EXPECT_TRUE(contains(listOf(response.header("Access-Control-Allow-Methods").value_or("")), step.method));
    const auto allowed = listOf(response.header("Access-Control-Allow-Headers").value_or(""));
    // EXPECT inside the loop reports each refused header rather than stopping at the first.
    for (const auto& header : listOf(step.requestHeaders))
        EXPECT_TRUE(contains(allowed, header)) << header << " is not allowed";
}

// The path tail follows the sequence: nothing to start, id and part number for a part, id alone to
// complete or abort. For example, PartWithChecksum asks for PUT on ".../uploads/0e3b70dc/1" with
// three headers.
INSTANTIATE_TEST_SUITE_P(ResumableSteps, UploadPreflightCaseTest,
                         ::testing::Values(LibraryRequest{"Init", "POST", "", "authorization"},
                                           LibraryRequest{"PartWithChecksum", "PUT", "/0e3b70dc/1",
                                                          "authorization,content-md5,content-type"},
                                           LibraryRequest{"Complete", "POST", "/0e3b70dc",
                                                          "authorization,content-type"},
                                           LibraryRequest{"Abort", "DELETE", "/0e3b70dc", "authorization"}),
                         [](const auto& info) { return info.param.name; });

// What the browser then sends: whole 4 MiB parts from the page's origin, each answer readable by it.
TEST_F(UploadPreflightTest, FullSizePartsAreStoredAndTheirAnswersReadableByThePage) {
    // The API takes the bare session token; the store requests below use the upload token from
    // this grant instead.
    const auto grant = client().get("/api/res/user/file", {{"Authorization", s_session}}).json()["data"];
    const auto uploads =
        "/buckets/lumivale/objects/" + encodeUrlSafeBase64(grant["key"].get<std::string>()) + "/uploads";
    const Headers auth{{"Origin", kOrigin},
                       {"Authorization", "UpToken " + grant["uploadToken"].get<std::string>()}};

    const auto init = client().request("POST", uploads, auth);
    ASSERT_EQ(init.status, 200) << init.body;
    const auto uploadId = init.json()["uploadId"].get<std::string>();
    // Copied so that each kind of request adds its own Content-Type while auth stays free of one.
    auto partHeaders = auth;
    partHeaders.emplace_back("Content-Type", "application/octet-stream");
    // The 17 extra bytes leave a short last part: part 1 holds 4194304 bytes and part 2 holds 17.
    const auto content = patternBytes(4 * kMiB + 17, 3);
    const auto first =
        client().request("PUT", uploads + "/" + uploadId + "/1", partHeaders, content.substr(0, 4 * kMiB));
    const auto second =
        client().request("PUT", uploads + "/" + uploadId + "/2", partHeaders, content.substr(4 * kMiB));
    for (const auto* part : {&first, &second}) {
        ASSERT_EQ(part->status, 200) << part->body;
        EXPECT_EQ(part->header("Access-Control-Allow-Origin"), kOrigin);
    }

    auto completeHeaders = auth;
    completeHeaders.emplace_back("Content-Type", "application/json");
    // Two objects side by side make a JSON array. Each etag comes from the answer to its own part,
    // so both parts must be stored before this point.
    const nlohmann::json parts = {{{"partNumber", 1}, {"etag", first.json()["etag"]}},
                                  {{"partNumber", 2}, {"etag", second.json()["etag"]}}};
    const auto done = client().request("POST", uploads + "/" + uploadId, completeHeaders,
                                       nlohmann::json{{"parts", parts}, {"fname", "a.bin"}}.dump());
    ASSERT_EQ(done.status, 200) << done.body;
    // Compared inside EXPECT_TRUE so that a mismatch does not print over 4 MiB of binary data, as
    // EXPECT_EQ would. Swapped, missing or repeated parts would all change the result.
    EXPECT_TRUE(client().get("/oss/" + grant["key"].get<std::string>()).body == content);
}

} // namespace
