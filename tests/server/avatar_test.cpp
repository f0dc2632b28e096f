// PUT /api/user/info/avatar: only real PNG, JPEG or plain SVG pictures up to 2 MB become an avatar.
#include "support/server_process.h"
#include "support/temp_dir.h"
#include "upload_fixture.h"

#include <gtest/gtest.h>

using namespace lumivale::test;

namespace {

// A signature followed by filler, not a picture that could be drawn; acceptance depends on how the
// content begins. The explicit length fixes how many bytes of the literal are taken.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + patternBytes(300);
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + patternBytes(300, 2);
// The declaration and the comment stand before the root element, so the check has to get past both
// to recognise an SVG.
const std::string kSvg = "<?xml version=\"1.0\"?>\n<!-- logo -->\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                         "width=\"8\" height=\"8\"><rect width=\"8\" height=\"8\" fill=\"#10cf80\"/></svg>\n";

class AvatarTest : public ::testing::Test {
protected:
    // One server and one session serve both tests, so the avatar set by one is still there for the
    // other.
    static void SetUpTestSuite() {
        s_dir = std::make_unique<TempDir>();
        s_server = std::make_unique<ServerProcess>(s_dir->path() / "data", s_dir->path() / "server.log",
                                                   std::vector<std::string>{"--seed", "demo"});
        s_session = signIn(s_server->client(), "carol_demo");
    }
    static void TearDownTestSuite() {
        // The server goes first because its data and log lie in the directory removed next.
        s_server.reset();
        s_dir.reset();
    }

    // The default argument is evaluated at each call, so it picks up the session stored during
    // setup. An empty session leaves the Authorization header out altogether.
    static nlohmann::json put(const std::vector<FormField>& fields, const std::string& session = s_session) {
        Headers headers;
        if (!session.empty())
            headers.emplace_back("Authorization", session);
        return s_server->client()
            .request("PUT", "/api/user/info/avatar", formHeaders(headers), formBody(fields))
            .json();
    }

    static inline std::unique_ptr<TempDir> s_dir;
    static inline std::unique_ptr<ServerProcess> s_server;
    static inline std::string s_session;
};

TEST_F(AvatarTest, StoresPicturesByTheirContentAndSetsThem) {
    struct Case {
        std::string name;
        std::string bytes;
        std::string declaredType; // what the sender claims; the content decides
        std::string storedType;
    };
    // The JPEG is declared as a plain byte stream and must still be stored as image/jpeg. The
    // large PNG is filled up to exactly 2 * 1024 * 1024 = 2097152 bytes, which shows that the
    // limit itself is allowed.
    const std::vector<Case> cases{
        {"a.png", kPng, "image/png", "image/png"},
        {"photo.jpeg", kJpeg, "application/octet-stream", "image/jpeg"},
        {"logo.svg", kSvg, "image/svg+xml", "image/svg+xml"},
        {"large.png", kPng + patternBytes(2 * 1024 * 1024 - kPng.size(), 5), "image/png", "image/png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto json = put({{"file", c.bytes, c.name, c.declaredType}});
        ASSERT_EQ(json["code"], 20000) << json.dump();
        // The answer is the storage key, which serves both as the path below /oss/ and as the
        // value expected in the user's record.
        const auto key = json["data"].get<std::string>();
        EXPECT_TRUE(key.starts_with("avatar/")) << key;
        const auto stored = s_server->client().get("/oss/" + key);
        EXPECT_EQ(stored.status, 200);
        EXPECT_EQ(stored.header("Content-Type"), c.storedType);
        // Compared as a boolean so that a mismatch does not print two megabytes of bytes.
        EXPECT_TRUE(stored.body == c.bytes);
        const auto user = s_server->client().get("/api/user/info", {{"Authorization", s_session}}).json();
        EXPECT_EQ(user["data"]["avatar"], key);
    }
}

TEST_F(AvatarTest, RefusesAnythingElse) {
    struct Case {
        std::string name;
        std::vector<FormField> fields;
        std::string session;
        int code;
    };
    // The oversized file is a valid PNG start plus a full 2 MB, so it exceeds the limit by the
    // length of kPng. The HTML case contains an svg element, but not as its root. The request
    // without a session carries a good picture, so only the missing session can refuse it.
    const std::vector<Case> cases{
        {"text named .png", {{"file", "just text", "a.png", "image/png"}}, s_session, 40003},
        {"svg with a script",
         {{"file", "<svg xmlns=\"http://www.w3.org/2000/svg\"><script>alert(1)</script></svg>", "x.svg",
           "image/svg+xml"}},
         s_session,
         40003},
        {"svg with a doctype",
         {{"file", "<!DOCTYPE svg [<!ENTITY x \"y\">]><svg>&x;</svg>", "x.svg", "image/svg+xml"}},
         s_session,
         40003},
        {"html posing as svg",
         {{"file", "<html><svg></svg></html>", "x.svg", "image/svg+xml"}},
         s_session,
         40003},
        {"above 2 MB",
         {{"file", kPng + patternBytes(2 * 1024 * 1024), "big.png", "image/png"}},
         s_session,
         40003},
        {"empty file", {{"file", "", "a.png", "image/png"}}, s_session, 40003},
        {"no file field", {{"avatar", kPng}}, s_session, 40003},
        {"no session", {{"file", kPng, "a.png", "image/png"}}, "", 40002},
    };
    // Read from the server instead of assumed, since the other test may already have set an
    // avatar. The comparison at the end shows that no refused upload replaced it.
    const auto before = s_server->client().get("/api/user/info", {{"Authorization", s_session}}).json();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto json = put(c.fields, c.session);
        EXPECT_EQ(json["code"], c.code) << json.dump();
    }
    const auto after = s_server->client().get("/api/user/info", {{"Authorization", s_session}}).json();
    EXPECT_EQ(after["data"]["avatar"], before["data"]["avatar"]);
}

} // namespace
