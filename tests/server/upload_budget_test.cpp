// What one owner can leave in the object store: a byte quota over objects and unfinished uploads,
// and unfinished uploads that expire on a timer even when nobody starts another.
#include "support/live_service.h"
#include "upload_fixture.h"
#include "util/base64.h"

#include <gtest/gtest.h>

#include <thread>

using namespace lumivale::test;
using namespace std::chrono_literals;

namespace {

constexpr std::size_t kKiB = 1024;

// What the service hands out for one upload: the object key to write and the token that authorises
// writing it.
struct Grant {
    std::string key;
    std::string token;
};

// One signed-in owner's view of the object store. An upload goes either in one form post, or
// through startUpload, putPart and complete with the same grant and upload id. It keeps only a
// reference to the service, which must outlive it.
class Uploader {
public:
    Uploader(const LiveService& service, std::string session)
        : m_service(service)
        , m_session(std::move(session)) {}

    Grant grant(std::string_view kind) const {
        const auto data = m_service.call("GET", "/api/res/user/" + std::string(kind), m_session)["data"];
        return {data["key"], data["uploadToken"]};
    }

    // Takes a fresh grant each time, so callers need only the answer; the test later reads the
    // stored key from that answer.
    HttpResponse formUpload(std::size_t bytes) const {
        const auto upload = grant("file");
        return client().request(
            "POST", "/", formHeaders(),
            formBody({{"token", upload.token}, {"file", patternBytes(bytes), "a.zip", "application/zip"}}));
    }

    std::string startUpload(const Grant& upload) const {
        return client().request("POST", path(upload), headers(upload)).json()["uploadId"];
    }

    // The part number is also the pattern seed, so parts with different numbers carry different
    // bytes.
    HttpResponse putPart(const Grant& upload, const std::string& id, int number, std::size_t bytes) const {
        return client().request("PUT", path(upload) + "/" + id + "/" + std::to_string(number),
                                headers(upload), patternBytes(bytes, number));
    }

    HttpResponse complete(const Grant& upload, const std::string& id, const std::string& etag) const {
        // The extra braces matter: they make "parts" an array holding one object rather than the
        // object itself. Only part 1 is listed, so this helper suits uploads of a single part.
        const nlohmann::json parts{{"parts", {{{"partNumber", 1}, {"etag", etag}}}},
                                   {"mimeType", "application/zip"}};
        return client().request("POST", path(upload) + "/" + id, headers(upload), parts.dump());
    }

    // Returns the code inside the JSON answer, not the HTTP status.
    int remove(const std::string& key) const {
        return m_service.call("DELETE", "/api/res/user/files?key=" + key, m_session)["code"];
    }

private:
    HttpClient client() const { return HttpClient("127.0.0.1", m_service.port()); }
    // URL-safe Base64 keeps a key that contains slashes within one path segment.
    static std::string path(const Grant& upload) {
        return "/buckets/lumivale/objects/" + lumivale::server::encodeUrlSafeBase64(upload.key) + "/uploads";
    }
    // The upload token travels with the "UpToken" scheme; the session token is not used on these
    // requests.
    static Headers headers(const Grant& upload) { return {{"Authorization", "UpToken " + upload.token}}; }

    const LiveService& m_service;
    std::string m_session;
};

TEST(UploadBudgetTest, AnOwnerCannotHoldMoreThanTheQuota) {
    LiveService service(
        [](lumivale::server::ServerConfig& config) { config.limits.ownerQuotaBytes = 1024 * kKiB; });
    // Carol holds none of the demo history's media, so the figures below are hers alone.
    const Uploader carol(service, service.signIn("carol_demo"));
    const Uploader bob(service, service.signIn("bob_demo"));

    // With a quota of 1024 KiB, 700 fits, but 700 + 400 = 1100 does not.
    const auto first = carol.formUpload(700 * kKiB);
    ASSERT_EQ(first.status, 200) << first.body;
    const auto over = carol.formUpload(400 * kKiB);
    EXPECT_EQ(over.status, 413);
    EXPECT_EQ(over.json()["error"], "storage quota exceeded");
    EXPECT_EQ(bob.formUpload(700 * kKiB).status, 200) << "the quota is per owner";

    // Unfinished parts count; a part sent again replaces its earlier bytes.
    const auto upload = carol.grant("file");
    const auto id = carol.startUpload(upload);
    // 700 + 200 = 900 fits only if the refused 400 KiB upload left nothing counted. A second part
    // of 200 would make 1100.
    EXPECT_EQ(carol.putPart(upload, id, 1, 200 * kKiB).status, 200);
    EXPECT_EQ(carol.putPart(upload, id, 2, 200 * kKiB).status, 413);
    // Replacing the 200 gives 700 + 300 = 1000, within the quota; adding to it would give 1200 and
    // be refused.
    const auto again = carol.putPart(upload, id, 1, 300 * kKiB);
    ASSERT_EQ(again.status, 200);
    // The object takes the place of its parts: it does not count twice.
    EXPECT_EQ(carol.complete(upload, id, again.json()["etag"]).status, 200);

    // Deleting gives the room back.
    EXPECT_EQ(carol.formUpload(400 * kKiB).status, 413);
    // Before the deletion 1000 + 400 is too much; without the first 700 the sum is 300 + 400 =
    // 700.
    EXPECT_EQ(carol.remove(first.json()["key"]), 20000);
    EXPECT_EQ(carol.formUpload(400 * kKiB).status, 200);
}

TEST(UploadBudgetTest, UnfinishedUploadsExpireOnATimer) {
    LiveService service([](lumivale::server::ServerConfig& config) {
        // An upload can outlive its one second by up to another sweep interval, so about two
        // seconds pass at worst; the loop below waits up to 40 * 100 ms = 4 s.
        config.limits.uploadSessionLifetime = 1s;
        config.limits.uploadSweepInterval = 1s;
    });
    const Uploader alice(service, service.signIn("alice_demo"));
    const auto upload = alice.grant("file");
    const auto id = alice.startUpload(upload);
    ASSERT_EQ(alice.putPart(upload, id, 1, 64 * kKiB).status, 200);
    // Watched on disk, because a request to the service could itself trigger the clean-up and hide
    // a timer that never fires.
    const auto parts = service.dataDir() / "uploads" / id;
    // Without this check, a wrong path would make the later absence check pass for no reason.
    ASSERT_TRUE(std::filesystem::exists(parts));

    // Nothing else happens: only the timer can drop it.
    for (int i = 0; i < 40 && std::filesystem::exists(parts); ++i)
        std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(std::filesystem::exists(parts));
    // The service has forgotten the upload too: the grant is unchanged, yet the id no longer
    // accepts parts.
    EXPECT_EQ(alice.putPart(upload, id, 2, kKiB).status, 612);
}

} // namespace
