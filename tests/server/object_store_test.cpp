// The object store as the browser upload library and the client use it: upload tokens, form and
// resumable uploads by the provider's protocol, downloads with ranges, deletion and key safety.
#include "oss/upload_token.h"
#include "support/server_process.h"
#include "support/tcp_connection.h"
#include "support/temp_dir.h"
#include "upload_fixture.h"
#include "util/base64.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <thread>

using namespace lumivale::server;
using namespace lumivale::test;

namespace {

// Drives the store over HTTP: a signed-in user is granted a key and a token, the bytes go up as
// one form or as numbered parts, and the object is read back under /oss/. The fixture's tests
// share one server and two sessions, and keep apart by asking for fresh keys. Because the fixture
// chooses the signing secret, tests can also make tokens with limits, deadlines or keys of their
// own. The restart test stands alone, with a server it stops and starts over one data folder.
constexpr std::size_t kMiB = 1024 * 1024;
// Goes both into the server's secret file and into forge(). If the two differed, forged tokens
// would fail on their signature and not on the rule a case is about.
const std::string kSecret = "test-secret-0123456789abcdefghijklmnopqrstuvwxyz";

// The token's scope names the key, so a form upload can send the token alone and still land under
// `key`.
struct Grant {
    std::string key;
    std::string token;
};

// The most memory the process has held so far.
std::size_t peakResidentBytes(pid_t pid) {
    // VmHWM is the high-water mark of resident memory and does not fall when memory is freed, so a
    // short peak between two readings still shows. The kernel prints it in kB: stoull skips the
    // leading blanks and stops at the unit, so "VmHWM:  2048 kB" gives 2097152.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:"))
            return std::stoull(line.substr(6)) * 1024;
    throw std::runtime_error("no VmHWM");
}

// Unix time in seconds, the unit the tests use for a token's deadline and an upload's expireAt.
std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The policy is the token's last colon-separated field, JSON in URL-safe base64. It is read
// without checking the signature, and value() throws if the field does not decode.
nlohmann::json policyOf(const std::string& token) {
    return nlohmann::json::parse(decodeUrlSafeBase64(token.substr(token.rfind(':') + 1)).value());
}

// All state is static and outlives the single test, so a test here must not stop the server or
// delete objects it did not upload itself.
class ObjectStoreTest : public ::testing::Test {
protected:
    // The order counts: the secret must be on disk before the server is pointed at it, and signing
    // in needs the server running.
    static void SetUpTestSuite() {
        s_dir = std::make_unique<TempDir>();
        const auto secretFile = s_dir->path() / "secret";
        std::ofstream(secretFile) << kSecret;
        s_server = std::make_unique<ServerProcess>(
            s_dir->path() / "data", s_dir->path() / "server.log",
            std::vector<std::string>{"--seed", "demo", "--secret-file", secretFile.string()});
        s_alice = signIn(client(), "alice_demo");
        s_bob = signIn(client(), "bob_demo");
    }
    static void TearDownTestSuite() {
        // The server goes first, as it works inside the folder that the second reset gives up.
        s_server.reset();
        s_dir.reset();
    }

    static HttpClient client() { return s_server->client(); }

    // The default session is looked up at each call, after SetUpTestSuite has filled it. Checks in
    // these helpers are EXPECT, not ASSERT, because gtest's ASSERT macros can be used only in
    // functions returning void.
    static Grant grant(std::string_view kind, const std::string& session = s_alice) {
        const auto json =
            client().get("/api/res/user/" + std::string(kind), {{"Authorization", session}}).json();
        EXPECT_EQ(json["code"], 20000) << json.dump();
        return {json["data"]["key"], json["data"]["uploadToken"]};
    }

    // A token the service would issue, for cases it never issues by itself.
    static std::string forge(const std::string& key, std::uint64_t maxBytes, std::int64_t deadline) {
        // Signed with the server's own secret, so the signature holds and the refusal must come
        // from the content, such as a deadline one second ago or the key "../escape".
        return UploadTokenSigner(kSecret).issue({"lumivale", key, maxBytes, deadline, 1});
    }

    // Without a key the field is left out altogether, which leaves the token's scope to name the
    // object. The file name stays the same for all types, so cases differ in declared type and
    // content alone.
    static HttpResponse formUpload(const std::string& token, const std::optional<std::string>& key,
                                   const std::string& bytes, const std::string& type = "image/png") {
        std::vector<FormField> fields{{"token", token}};
        if (key)
            fields.push_back({"key", *key});
        fields.push_back({"file", bytes, "picture.png", type});
        return client().request("POST", "/", formHeaders(), formBody(fields));
    }

    // Keys contain slashes, as in "image/...", which would split the path into more segments. The
    // URL-safe base64 form keeps the key in one.
    static std::string uploadsPath(const std::string& key) {
        return "/buckets/lumivale/objects/" + encodeUrlSafeBase64(key) + "/uploads";
    }

    // Resumable requests carry the upload token in the Authorization header, where the service's
    // own API takes the session.
    static Headers upToken(const std::string& token, const std::string& type = "application/octet-stream") {
        return {{"Authorization", "UpToken " + token}, {"Content-Type", type}};
    }

    // Starts a session and returns its id, which putPart and complete append to the same path.
    static std::string initUpload(const Grant& grant) {
        const auto response = client().request("POST", uploadsPath(grant.key), upToken(grant.token));
        EXPECT_EQ(response.status, 200) << response.body;
        const auto json = response.json();
        EXPECT_GT(json["expireAt"].get<std::int64_t>(), nowSeconds());
        return json["uploadId"];
    }

    // Numbers count from 1. The bytes are the raw request body, not a form.
    static HttpResponse putPart(const Grant& grant, const std::string& uploadId, int number,
                                const std::string& bytes) {
        return client().request("PUT", uploadsPath(grant.key) + "/" + uploadId + "/" + std::to_string(number),
                                upToken(grant.token), bytes);
    }

    // `body` lists the parts by number and etag, the etag being what putPart's answer returned.
    // The optional mimeType declares the type; without it the upload arrives untyped.
    static HttpResponse complete(const Grant& grant, const std::string& uploadId,
                                 const nlohmann::json& body) {
        return client().request("POST", uploadsPath(grant.key) + "/" + uploadId,
                                upToken(grant.token, "application/json"), body.dump());
    }

    // Sends `content` in 4 MiB parts, last part first (the library sends several at once), and completes.
    static HttpResponse uploadInParts(const Grant& grant, const std::string& content,
                                      const std::string& type) {
        const auto uploadId = initUpload(grant);
        std::vector<std::string> parts;
        // substr cuts the last part short: 6 MiB + 123 bytes gives parts of 4 MiB and 2 MiB + 123.
        // Empty content gives no parts at all.
        for (std::size_t offset = 0; offset < content.size(); offset += 4 * kMiB)
            parts.push_back(content.substr(offset, 4 * kMiB));
        std::vector<nlohmann::json> listed(parts.size());
        // Comparing before decrementing lets the unsigned index run from the last part down to 0
        // without wrapping. Results are stored by index, so the list is in ascending order
        // although the parts were sent in descending order.
        for (std::size_t i = parts.size(); i-- > 0;) {
            const auto response = putPart(grant, uploadId, static_cast<int>(i + 1), parts[i]);
            EXPECT_EQ(response.status, 200) << response.body;
            listed[i] = {{"etag", response.json()["etag"]}, {"partNumber", i + 1}};
        }
        return complete(grant, uploadId, {{"parts", listed}, {"fname", "big.zip"}, {"mimeType", type}});
    }

    // Held by pointer so that TearDownTestSuite decides when each one ends, not the order of
    // static destruction.
    static inline std::unique_ptr<TempDir> s_dir;
    static inline std::unique_ptr<ServerProcess> s_server;
    static inline std::string s_alice;
    static inline std::string s_bob;
};

TEST_F(ObjectStoreTest, IssuesAFreshKeyAndATokenLimitedToTheKind) {
    struct Case {
        std::string kind;
        std::string prefix;
        std::uint64_t limit;
    };
    // "sound" is a second name for "audio": both give keys under audio/ with the same limit.
    const std::vector<Case> cases{
        {"image", "image/", 3 * kMiB},  {"video", "video/", 20 * kMiB}, {"file", "file/", 50 * kMiB},
        {"audio", "audio/", 10 * kMiB}, {"sound", "audio/", 10 * kMiB}, {"font", "font/", 12 * kMiB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto first = grant(c.kind);
        const auto second = grant(c.kind);
        EXPECT_TRUE(first.key.starts_with(c.prefix)) << first.key;
        EXPECT_NE(first.key, second.key);
        const auto policy = policyOf(first.token);
        // The scope is bucket and key together, so a token is good for this one object and not for
        // its whole kind.
        EXPECT_EQ(policy["scope"], "lumivale:" + first.key);
        EXPECT_EQ(policy["fsizeLimit"], c.limit);
        EXPECT_GT(policy["deadline"].get<std::int64_t>(), nowSeconds());
    }
}

TEST_F(ObjectStoreTest, TokenRequestsNeedASessionAndAKnownKind) {
    struct Case {
        std::string path;
        Headers headers;
        int code;
    };
    // The two unknown kinds come with a valid session, so 40003 can only be about the kind.
    // Without a valid session the answer is 40002, even for a known kind.
    const std::vector<Case> cases{
        {"/api/res/user/image", {}, 40002},
        {"/api/res/user/image", {{"Authorization", "not-a-session"}}, 40002},
        {"/api/res/user/avatar", {{"Authorization", s_alice}}, 40003},
        {"/api/res/user/..", {{"Authorization", s_alice}}, 40003},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto json = client().get(c.path, c.headers).json();
        EXPECT_EQ(json["code"], c.code) << json.dump();
        EXPECT_TRUE(json["data"].is_null());
    }
}

TEST_F(ObjectStoreTest, FormUploadIsServedWholeAndByRange) {
    const auto upload = grant("image");
    // 102407 bytes, an odd size, so the end of the object does not fall on a round block boundary.
    const auto content = patternBytes(100 * 1024 + 7);
    const auto uploaded = formUpload(upload.token, upload.key, content);
    ASSERT_EQ(uploaded.status, 200) << uploaded.body;
    EXPECT_EQ(uploaded.json()["key"], upload.key);

    const auto whole = client().get("/oss/" + upload.key);
    ASSERT_EQ(whole.status, 200);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both bodies, over 100 KB each, on
    // a mismatch.
    EXPECT_TRUE(whole.body == content);
    EXPECT_EQ(whole.header("Content-Type"), "image/png");
    EXPECT_EQ(whole.header("Content-Length"), std::to_string(content.size()));
    EXPECT_EQ(whole.header("Accept-Ranges"), "bytes");
    EXPECT_NE(whole.header("Cache-Control").value_or("").find("max-age"), std::string::npos);
    const auto etag = whole.header("ETag").value();

    const auto size = content.size();
    struct Case {
        std::string range;
        int status;
        std::string body;
        std::optional<std::string> contentRange;
    };
    // Range ends are inclusive, and the last byte is 102406. So "0-9" is ten bytes, "-5" is 102402
    // to 102406, and an end far past the object is clipped to 102406. A start at 102407 is one
    // past the end and gives 416 with just the size. Two ranges in one request are answered with
    // the whole object.
    const std::vector<Case> cases{
        {"bytes=0-9", 206, content.substr(0, 10), "bytes 0-9/" + std::to_string(size)},
        {"bytes=100000-", 206, content.substr(100000),
         "bytes 100000-" + std::to_string(size - 1) + "/" + std::to_string(size)},
        {"bytes=-5", 206, content.substr(size - 5),
         "bytes " + std::to_string(size - 5) + "-" + std::to_string(size - 1) + "/" + std::to_string(size)},
        {"bytes=50-999999999", 206, content.substr(50),
         "bytes 50-" + std::to_string(size - 1) + "/" + std::to_string(size)},
        {"bytes=" + std::to_string(size) + "-", 416, "", "bytes */" + std::to_string(size)},
        {"bytes=0-1,5-6", 200, content, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        const auto response = client().get("/oss/" + upload.key, {{"Range", c.range}});
        EXPECT_EQ(response.status, c.status);
        EXPECT_TRUE(response.body == c.body) << response.body.size();
        // For the whole-object answer the expected value is nullopt, which demands that the header
        // be absent, not merely empty.
        EXPECT_EQ(response.header("Content-Range"), c.contentRange);
    }

    // Sending back the ETag from the full download must give 304 without a body, so a cached copy
    // costs no second transfer.
    const auto revalidated = client().get("/oss/" + upload.key, {{"If-None-Match", etag}});
    EXPECT_EQ(revalidated.status, 304);
    EXPECT_TRUE(revalidated.body.empty());
}

TEST_F(ObjectStoreTest, ResumableUploadJoinsItsPartsInOrder) {
    const auto upload = grant("file");
    // Large enough for two parts. uploadInParts sends the second one first, so matching content
    // shows that parts are joined by number and not by arrival.
    const auto content = patternBytes(6 * kMiB + 123, 7);
    const auto completed = uploadInParts(upload, content, "application/zip");
    ASSERT_EQ(completed.status, 200) << completed.body;
    EXPECT_EQ(completed.json()["key"], upload.key);

    const auto whole = client().get("/oss/" + upload.key);
    ASSERT_EQ(whole.status, 200);
    EXPECT_EQ(whole.header("Content-Type"), "application/zip");
    EXPECT_TRUE(whole.body == content);
    // Across the seam between the two parts.
    const auto seam = 4 * kMiB;
    // Asks for bytes 4194294 to 4194313, ten on either side of the seam, so an off-by-one in
    // joining or seeking would show.
    const auto across =
        client().get("/oss/" + upload.key,
                     {{"Range", "bytes=" + std::to_string(seam - 10) + "-" + std::to_string(seam + 9)}});
    EXPECT_EQ(across.status, 206);
    EXPECT_TRUE(across.body == content.substr(seam - 10, 20));
}

TEST_F(ObjectStoreTest, RefusesUploadsTheTokenDoesNotAllowWithTheProvidersCodes) {
    const auto small = patternBytes(64);
    // `send` is a function so that a case's grants and preparing uploads run in its own turn,
    // inside its trace, and not while the table is built.
    struct Case {
        std::string name;
        std::function<HttpResponse()> send;
        int status;
        std::string error;
    };
    const std::vector<Case> cases{
        {"form upload to another key",
         [&] {
             // Both keys are freshly granted images, so nothing but the mismatch between token and
             // key can cause the refusal.
             const auto upload = grant("image");
             return formUpload(upload.token, grant("image").key, small);
         },
         403, "key doesn't match with scope"},
        {"expired token",
         [&] { return formUpload(forge("image/1/expired", 1024, nowSeconds() - 1), std::nullopt, small); },
         401, "expired token"},
        {"tampered signature",
         [&] {
             // Flips the lowest bit of the third character after the first colon. The token keeps
             // its length and its colons, so the case tests verification and not the splitting of
             // fields.
             auto token = grant("image").token;
             token[token.find(':') + 3] ^= 1;
             return formUpload(token, std::nullopt, small);
         },
         401, "bad token"},
        {"no token",
         [&] {
             return client().request("POST", "/", formHeaders(),
                                     formBody({{"file", small, "a.png", "image/png"}}));
         },
         401, "token not specified"},
        {"form upload above the kind's limit",
         [&] { return formUpload(grant("image").token, std::nullopt, patternBytes(3 * kMiB + 1)); }, 413,
         "file exceeds fsizeLimit"},
        {"second upload to the same key",
         [&] {
             // The first upload uses up the key. The second is the same in token, key and bytes,
             // yet it is refused: a token does not allow overwriting, even with equal content.
             const auto upload = grant("image");
             formUpload(upload.token, upload.key, small);
             return formUpload(upload.token, upload.key, small);
         },
         614, "file exists"},
        {"resumable upload to another key",
         [&] {
             // The mismatch is refused when the session is opened, before a single part is sent.
             const auto upload = grant("file");
             return client().request("POST", uploadsPath(grant("file").key), upToken(upload.token));
         },
         403, "key doesn't match with scope"},
        {"part of an unknown upload", [&] { return putPart(grant("file"), std::string(32, 'a'), 1, small); },
         612, "no such uploadId"},
        {"part number out of range",
         [&] {
             // The session is real, so the refusal is about the number and not about an unknown
             // upload.
             const auto upload = grant("file");
             return putPart(upload, initUpload(upload), 10001, small);
         },
         400, "invalid partNumber"},
        {"parts above the limit",
         [&] {
             // A forged limit of 100 bytes keeps the case small. Parts of 60 and 41 bytes each
             // fit, but together make 101, so the limit has to be counted over the session, and it
             // is enforced when the part arrives, not at completion.
             const Grant upload{"file/1/tiny", forge("file/1/tiny", 100, nowSeconds() + 60)};
             const auto uploadId = initUpload(upload);
             putPart(upload, uploadId, 1, patternBytes(60));
             return putPart(upload, uploadId, 2, patternBytes(41));
         },
         413, "file exceeds fsizeLimit"},
        {"completing with a part never sent",
         [&] {
             // Part 2 borrows the etag of part 1, which makes its entry well formed and leaves the
             // missing upload as the reason to refuse.
             const auto upload = grant("file");
             const auto uploadId = initUpload(upload);
             const auto etag = putPart(upload, uploadId, 1, small).json()["etag"];
             return complete(
                 upload, uploadId,
                 {{"parts", {{{"etag", etag}, {"partNumber", 1}}, {{"etag", etag}, {"partNumber", 2}}}}});
         },
         400, "part 2 was not uploaded"},
        {"completing an aborted upload",
         [&] {
             // The part was stored and its etag is right, but aborting ends the session, so
             // completing meets the same 612 as an id that never existed.
             const auto upload = grant("file");
             const auto uploadId = initUpload(upload);
             const auto etag = putPart(upload, uploadId, 1, small).json()["etag"];
             client().request("DELETE", uploadsPath(upload.key) + "/" + uploadId, upToken(upload.token));
             return complete(upload, uploadId, {{"parts", {{{"etag", etag}, {"partNumber", 1}}}}});
         },
         612, "no such uploadId"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto response = c.send();
        EXPECT_EQ(response.status, c.status) << response.body;
        // The message is compared in full, so a change of wording fails here just as a change of
        // status does.
        EXPECT_EQ(nlohmann::json::parse(response.body, nullptr, false).value("error", ""), c.error);
    }
}

TEST_F(ObjectStoreTest, EachKindTakesOnlyItsOwnFileTypes) {
    // An MP4 opens with a four-byte box size, here 24, and then "ftyp". The zero bytes are built
    // apart because a literal would end at the first one when turned into a string, and '\x18'
    // stands alone because the hex escape would swallow the "f" after it.
    const auto mp4 = std::string(3, '\0') + '\x18' + "ftypisom" + patternBytes(100);
    // The cases show that both the declared type and the content count: MP4 bytes declared as a
    // zip are refused as video, and untyped bytes pass only when their beginning is recognised. A
    // codecs parameter is dropped from the served type. A null servedAs means the object must not
    // exist afterwards.
    const struct {
        const char* kind;
        const char* declared; // empty: none given, as large uploads arrive
        std::string content;
        int status;
        const char* servedAs;
    } cases[] = {
        {"image", "image/png", "\x89PNG\r\n\x1a\n" + patternBytes(50), 200, "image/png"},
        {"image", "text/html", "<script>alert(1)</script>", 403, nullptr},
        {"image", "", patternBytes(50), 403, nullptr},
        {"file", "application/pdf", "%PDF-1.7" + patternBytes(50), 200, "application/pdf"},
        {"file", "image/png", "\x89PNG\r\n\x1a\n" + patternBytes(50), 403, nullptr},
        {"video", "", mp4, 200, "video/mp4"},
        {"video", "", patternBytes(50), 403, nullptr},
        {"video", "application/zip", mp4, 403, nullptr},
        {"sound", "audio/webm;codecs=opus", "\x1a\x45\xdf\xa3" + patternBytes(50), 200, "audio/webm"},
        {"sound", "text/plain", "hello", 403, nullptr},
        {"font", "", "wOF2" + patternBytes(50), 200, "font/woff2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " as '" + c.declared + "'");
        const auto upload = grant(c.kind);
        // Typed uploads go as forms, untyped ones as resumable uploads.
        const auto response =
            *c.declared ? formUpload(upload.token, upload.key, c.content, c.declared) : [&] {
                // Called on the spot, so `response` can stay const whichever way the upload goes.
                // No mimeType is sent, which leaves the content as the only clue to the type.
                const auto uploadId = initUpload(upload);
                const auto etag = putPart(upload, uploadId, 1, c.content).json()["etag"];
                return complete(upload, uploadId, {{"parts", {{{"etag", etag}, {"partNumber", 1}}}}});
            }();
        EXPECT_EQ(response.status, c.status) << response.body;
        // The download follows refused uploads too: a 404 shows that rejected content was not left
        // behind under its key.
        const auto stored = client().get("/oss/" + upload.key);
        if (c.servedAs)
            EXPECT_EQ(stored.header("Content-Type"), c.servedAs);
        else
            EXPECT_EQ(stored.status, 404);
    }
}

TEST_F(ObjectStoreTest, ATokenKeepsOneResumableSessionAtATime) {
    const auto upload = grant("file");
    std::vector<std::string> sessions;
    // All four sessions are opened with one token, and each new one ends the one before it.
    for (int i = 0; i < 4; ++i)
        sessions.push_back(initUpload(upload));
    const auto small = patternBytes(64);
    // Stops short of the last session, which is the one that must survive.
    for (std::size_t i = 0; i + 1 < sessions.size(); ++i) {
        EXPECT_EQ(putPart(upload, sessions[i], 1, small).status, 612) << i;
        // The replaced session's folder must be gone from disk as well, and the late part just
        // sent must not have brought it back.
        EXPECT_FALSE(std::filesystem::exists(s_dir->path() / "data" / "uploads" / sessions[i])) << i;
    }
    EXPECT_EQ(putPart(upload, sessions.back(), 1, small).status, 200);
}

TEST_F(ObjectStoreTest, ConcurrentDownloadsAreStreamedNotHeldWhole) {
    const auto upload = grant("file");
    const auto content = patternBytes(24 * kMiB, 3);
    ASSERT_EQ(uploadInParts(upload, content, "application/zip").status, 200);
    // Measured after the upload, so the memory the upload itself needed is already part of the
    // baseline.
    const auto before = peakResidentBytes(s_server->pid());

    // Every request is read at once while nobody reads the answers yet.
    std::vector<std::unique_ptr<TcpConnection>> readers;
    for (int i = 0; i < 16; ++i) {
        readers.push_back(std::make_unique<TcpConnection>("127.0.0.1", s_server->port()));
        // "Connection: close" makes the server hang up after the answer, which is what ends the
        // read loop below.
        readers.back()->sendAll("GET /oss/" + upload.key +
                                " HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
    }
    // Gives the server time to take up all 16 requests and fill the socket buffers while the
    // answers are stalled.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (auto& reader : readers) {
        std::size_t received = 0;
        std::string chunk;
        // receiveSome appends to the string, so it is emptied each round to keep the test from
        // collecting the whole object.
        while (reader->receiveSome(chunk)) {
            received += chunk.size();
            chunk.clear();
        }
        // More than the content, because the response head is counted too.
        EXPECT_GT(received, content.size());
    }
    // Sixteen whole copies of 24 MiB would take 384 MiB, far above the 64 MiB allowed here.
    EXPECT_LT(peakResidentBytes(s_server->pid()), before + 64 * kMiB);
}

TEST_F(ObjectStoreTest, KeysNeverLeaveTheStoreFolder) {
    // Covers dots, slashes and backslashes both plain and percent-encoded, a NUL byte, an empty
    // segment, a "." segment and a space. The encoded ones call for a check on the decoded key.
    // The expected 400, not 404, means such a key is turned down for its form and not looked up.
    for (const std::string target :
         {"../lumivale.db", "%2e%2e/lumivale.db", "image/..%2F..%2Flumivale.db", "%2Fetc%2Fpasswd",
          "image%5C..%5Clumivale.db", "image/a%00b", "image//a", "./image", "image/a%20b"}) {
        SCOPED_TRACE(target);
        const auto response = client().get("/oss/" + target);
        EXPECT_EQ(response.status, 400) << response.body;
    }
    // Even a correctly signed token cannot name a way out.
    const auto escape = forge("../escape", 1024, nowSeconds() + 60);
    // No key field is sent, so the path under test is the one inside the signed token.
    EXPECT_EQ(formUpload(escape, std::nullopt, "x").status, 400);
    EXPECT_FALSE(std::filesystem::exists(s_dir->path() / "data" / "escape"));
    const auto json =
        client()
            .request("DELETE", "/api/res/user/files?key=..%2Flumivale.db", {{"Authorization", s_alice}})
            .json();
    EXPECT_EQ(json["code"], 40003);
    // The database named in the attempts above really exists, so they aimed at a real file, and
    // the delete request has left it in place.
    EXPECT_TRUE(std::filesystem::exists(s_dir->path() / "data" / "lumivale.db"));
}

TEST_F(ObjectStoreTest, OnlyTheOwnerDeletesAnObject) {
    const auto upload = grant("image");
    ASSERT_EQ(formUpload(upload.token, upload.key, "owned").status, 200);
    // Sends the same deletion each time, so the session alone decides the result. The calls below
    // depend on their order: the refusal for the other user must come while the object still
    // exists, and the owner's second attempt finds it gone.
    const auto remove = [&](const std::string& session) {
        return client()
            .request("DELETE", "/api/res/user/files?key=" + upload.key, {{"Authorization", session}})
            .json()["code"];
    };
    EXPECT_EQ(remove(s_bob), 40006);
    EXPECT_EQ(client().get("/oss/" + upload.key).status, 200);
    EXPECT_EQ(remove(s_alice), 20000);
    EXPECT_EQ(client().get("/oss/" + upload.key).status, 404);
    EXPECT_EQ(remove(s_alice), 20002);
    EXPECT_EQ(client().request("DELETE", "/api/res/user/files?key=" + upload.key).json()["code"], 40002);
}

TEST(ObjectStoreRestartTest, ObjectsAndTokensSurviveARestart) {
    TempDir dir;
    const auto data = dir.path() / "data";
    const auto log = dir.path() / "server.log";
    // No secret file is given, so the server keeps a key of its own in the data folder, and the
    // second start has to use that same key for old tokens to verify.
    const std::vector<std::string> args{"--seed", "demo"};
    auto server = std::make_unique<ServerProcess>(data, log, args);
    const auto session = signIn(server->client(), "alice_demo");
    // Follows the `server` pointer at the time of the call, so it must not be used between stop
    // and restart.
    const auto issue = [&](std::string_view kind) {
        const auto json =
            server->client().get("/api/res/user/" + std::string(kind), {{"Authorization", session}});
        return Grant{json.json()["data"]["key"], json.json()["data"]["uploadToken"]};
    };
    const auto stored = issue("image");
    const auto content = patternBytes(5000, 3);
    ASSERT_EQ(server->client()
                  .request("POST", "/", formHeaders(),
                           formBody({{"token", stored.token}, {"file", content, "a.png", "image/png"}}))
                  .status,
              200);
    // Granted now but left unused until after the restart.
    const auto pending = issue("image");
    // The explicit stop is needed: assigning a new process to `server` constructs it before the
    // old one is destroyed, so without it two servers would share one data folder.
    server->stop(SIGTERM);

    // The generated upload-token key is the owner's alone.
    const auto secretMode = std::filesystem::status(data / "service.secret").permissions();
    // The mask drops the file-type-independent extra bits such as setuid, leaving a comparison
    // with plain 0600.
    EXPECT_EQ(secretMode & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The log must not contain the key's text, or reading the log would be enough to sign tokens.
    EXPECT_EQ(readFile(log).find(readFile(data / "service.secret")), std::string::npos);

    server = std::make_unique<ServerProcess>(data, log, args);
    const auto again = server->client().get("/oss/" + stored.key);
    EXPECT_EQ(again.status, 200);
    EXPECT_TRUE(again.body == content);
    // A token issued before the restart still verifies.
    EXPECT_EQ(server->client()
                  .request("POST", "/", formHeaders(),
                           formBody({{"token", pending.token}, {"file", "later", "b.png", "image/png"}}))
                  .status,
              200);
}

} // namespace
