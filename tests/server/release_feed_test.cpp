// GET /api/res/app/latest and /release/<file>: the manifest the desktop updater reads, its packages,
// and signatures that the minisign tool itself accepts.
#include "support/server_process.h"
#include "support/temp_dir.h"
#include "upload_fixture.h"
#include "util/base64.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using namespace lumivale::server;
using namespace lumivale::test;

namespace {

namespace fs = std::filesystem;

// Returns the raw status from std::system, so callers compare it only with 0, which means the
// command ran and succeeded. The string goes through the shell, so callers wrap paths in single
// quotes, which allows spaces in a path but no single quote.
int run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// The temporary stream closes the file at the end of the statement, so a minisign run or a server
// start on the next line finds it complete. An existing file is truncated, which the spoiled cases
// below rely on when they rewrite release.json or the key.
void writeFile(const fs::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}

// A key pair made by the minisign tool, without a password.
void makeKeyPair(const fs::path& dir) {
    // -f lets the tool overwrite keys already in the directory. A failed assertion leaves only
    // this helper; the caller goes on with the failure recorded.
    ASSERT_EQ(run("minisign -G -W -f -p '" + (dir / "key.pub").string() + "' -s '" +
                  (dir / "key.sec").string() + "'"),
              0);
}

// The two packages differ in size, so serving one in place of the other can't pass a byte
// comparison. The description names bare files that must lie beside it in the same directory.
void makeRelease(const fs::path& dir) {
    fs::create_directories(dir);
    writeFile(dir / "Lumivale_1.2.3_amd64.AppImage", patternBytes(300 * 1024, 11));
    writeFile(dir / "Lumivale_1.2.3_x64-setup.exe", patternBytes(200 * 1024, 12));
    writeFile(dir / "release.json", R"({
        "version": "1.2.3",
        "notes": "## 1.2.3\n- 更快的启动",
        "pub_date": "2026-12-01T08:00:00Z",
        "platforms": {
            "linux-x86_64": {"file": "Lumivale_1.2.3_amd64.AppImage"},
            "windows-x86_64": {"file": "Lumivale_1.2.3_x64-setup.exe"}
        }
    })");
}

// One server process serves the whole suite, so its tests must leave the release and the key as
// they found them.
class ReleaseFeedTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The key and the release have to exist before the process starts: a service given an
        // unusable release exits instead of listening, as ReleaseSetupTest shows.
        s_dir = std::make_unique<TempDir>();
        makeKeyPair(s_dir->path());
        makeRelease(s_dir->path() / "release");
        s_server = std::make_unique<ServerProcess>(
            s_dir->path() / "data", s_dir->path() / "server.log",
            std::vector<std::string>{"--release-dir", (s_dir->path() / "release").string(), "--signing-key",
                                     (s_dir->path() / "key.sec").string()});
    }
    static void TearDownTestSuite() {
        // The server goes first because its data, log, key and packages all live in the directory
        // removed next.
        s_server.reset();
        s_dir.reset();
    }

    // Has the real tool judge a signature, independent of the server's own signing code. Both
    // inputs go to fixed file names that the next call overwrites, so calls must not overlap. A
    // false result covers a tool that failed to run as well as a refused signature, so it means
    // something only beside an accepted one.
    static bool minisignAccepts(const std::string& content, const std::string& signature) {
        const auto file = s_dir->path() / "checked.bin";
        writeFile(file, content);
        writeFile(s_dir->path() / "checked.minisig", signature);
        return run("minisign -V -q -p '" + (s_dir->path() / "key.pub").string() + "' -m '" + file.string() +
                   "' -x '" + (s_dir->path() / "checked.minisig").string() + "'") == 0;
    }

    static inline std::unique_ptr<TempDir> s_dir;
    static inline std::unique_ptr<ServerProcess> s_server;
};

// Follows the updater's path: read the manifest, take a platform's URL, download the package, then
// check the signature from the manifest against the bytes received.
TEST_F(ReleaseFeedTest, ManifestPackagesVerifyWithTheMinisignTool) {
    const auto response = s_server->client().get("/api/res/app/latest");
    ASSERT_EQ(response.status, 200) << response.body;
    const auto manifest = response.json();
    EXPECT_EQ(manifest["version"], "1.2.3");
    EXPECT_EQ(manifest["notes"], "## 1.2.3\n- 更快的启动");
    EXPECT_EQ(manifest["pub_date"], "2026-12-01T08:00:00Z");
    ASSERT_EQ(manifest["platforms"].size(), 2u);

    // The port is known only once the server runs, so the expected absolute URLs are built here.
    const auto base = "http://127.0.0.1:" + std::to_string(s_server->port());
    for (const auto& [target, file] : std::vector<std::pair<std::string, std::string>>{
             {"linux-x86_64", "Lumivale_1.2.3_amd64.AppImage"},
             {"windows-x86_64", "Lumivale_1.2.3_x64-setup.exe"}}) {
        SCOPED_TRACE(target);
        const auto& platform = manifest["platforms"][target];
        ASSERT_EQ(platform["url"], base + "/release/" + file);
        const auto download = s_server->client().get("/release/" + file);
        ASSERT_EQ(download.status, 200);
        // Comparing inside EXPECT_TRUE keeps a failure from printing hundreds of kilobytes of
        // binary data, as EXPECT_EQ would.
        EXPECT_TRUE(download.body == readFile(s_dir->path() / "release" / file));

        // The manifest carries the whole minisign signature file as one base64 string; decoding
        // gives back the text that the tool reads with -x.
        const auto signature = decodeBase64(platform["signature"].get<std::string>());
        ASSERT_TRUE(signature.has_value());
        EXPECT_NE(signature->find("\ntrusted comment: timestamp:"), std::string::npos) << *signature;
        // The tab before and the tab after pin the complete file name, and the newline pins
        // "hashed" as the end of the line, so a longer name or extra text would not match.
        EXPECT_NE(signature->find("\tfile:" + file + "\thashed\n"), std::string::npos) << *signature;
        EXPECT_TRUE(minisignAccepts(download.body, *signature));
        auto tampered = download.body;
        // Flips a single bit in the middle byte. The length stays the same, so the refusal must
        // come from the content, and it shows that the acceptance above was not a matter of
        // course.
        tampered[tampered.size() / 2] ^= 0x20;
        EXPECT_FALSE(minisignAccepts(tampered, *signature));
    }
}

// No target at all gives the full manifest, while a target without a package gives 204. An empty
// target counts as the second case, not the first.
TEST_F(ReleaseFeedTest, APlatformWithoutAPackageGetsNoUpdate) {
    struct Case {
        std::string query;
        int status;
    };
    const std::vector<Case> cases{
        {"", 200},
        {"?target=linux-x86_64", 200},
        {"?target=windows-x86_64", 200},
        {"?target=darwin-aarch64", 204},
        {"?target=", 204},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const auto response = s_server->client().get("/api/res/app/latest" + c.query);
        EXPECT_EQ(response.status, c.status);
        // A 204 has no body, so only the other branch may parse JSON.
        if (c.status == 204)
            EXPECT_EQ(response.body, "");
        else
            EXPECT_EQ(response.json()["version"], "1.2.3");
    }
}

TEST_F(ReleaseFeedTest, PackagesAreServedByRangeAndNothingElseIs) {
    const auto file = readFile(s_dir->path() / "release" / "Lumivale_1.2.3_amd64.AppImage");
    // Range ends are inclusive: 10-19 is ten bytes, the same as substr(10, 10).
    const auto part =
        s_server->client().get("/release/Lumivale_1.2.3_amd64.AppImage", {{"Range", "bytes=10-19"}});
    EXPECT_EQ(part.status, 206);
    EXPECT_TRUE(part.body == file.substr(10, 10));
    // Being in the directory isn't enough to be served: release.json is there but is no package.
    // The second name decodes to ../key.sec, which does exist beside the release directory, so its
    // 404 is a refusal and not a missing file.
    for (const std::string name : {"release.json", "..%2Fkey.sec", "missing.exe"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(s_server->client().get("/release/" + name).status, 404);
    }
}

TEST_F(ReleaseFeedTest, TheSigningKeyNeverReachesTheLog) {
    std::ifstream key(s_dir->path() / "key.sec");
    std::string comment, secret;
    // The first line of a minisign key file is a comment; the key itself is the second.
    std::getline(key, comment);
    std::getline(key, secret);
    ASSERT_FALSE(secret.empty());
    // Searching for the first 40 characters also catches a key that was logged cut short. The
    // emptiness check above matters because an empty string is found in every text.
    EXPECT_EQ(readFile(s_dir->path() / "server.log").find(secret.substr(0, 40)), std::string::npos);
}

// Each case starts from a release and key that work and spoils one thing, so the reason in the
// output can be tied to that change. It needs its own directory and process, hence no shared
// fixture.
TEST(ReleaseSetupTest, AnUnusableReleaseStopsTheServiceWithTheReason) {
    struct Case {
        std::string name;
        std::function<void(const fs::path& release, const fs::path& key)> spoil;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"no description",
         [](const fs::path& release, const fs::path&) { fs::remove(release / "release.json"); },
         "no readable release.json"},
        {"package outside the directory",
         [](const fs::path& release, const fs::path&) {
             // The path leads to the real key file, so the service must refuse the name for
             // leaving the directory, not because nothing is there.
             writeFile(release / "release.json",
                       R"({"version":"1.0.0","platforms":{"linux-x86_64":{"file":"../key.sec"}}})");
         },
         "platform linux-x86_64 needs the name of a package file"},
        {"missing package",
         [](const fs::path& release, const fs::path&) {
             fs::remove(release / "Lumivale_1.2.3_x64-setup.exe");
         },
         "platform windows-x86_64 needs the name of a package file"},
        {"not a version",
         [](const fs::path& release, const fs::path&) {
             // The package named here exists, which leaves the version as the only thing to object
             // to.
             writeFile(
                 release / "release.json",
                 R"({"version":"latest","platforms":{"linux-x86_64":{"file":"Lumivale_1.2.3_amd64.AppImage"}}})");
         },
         "version must be a semantic version"},
        {"bad publication time",
         [](const fs::path& release, const fs::path&) {
             writeFile(release / "release.json",
                       R"({"version":"1.0.0","pub_date":"yesterday",)"
                       R"("platforms":{"linux-x86_64":{"file":"Lumivale_1.2.3_amd64.AppImage"}}})");
         },
         "pub_date must be an RFC 3339 time"},
        {"damaged key",
         [](const fs::path&, const fs::path& key) {
             auto text = readFile(key);
             // Counts from the first newline, so the position lies inside the key line and not in
             // the comment. Swapping in 'B' when the character is already 'A' guarantees a change,
             // and both letters are valid base64, so length and encoding stay correct and only the
             // key's content is wrong.
             const auto at = text.find('\n') + 120;
             text[at] = text[at] == 'A' ? 'B' : 'A';
             writeFile(key, text);
         },
         "the key is damaged"},
        {"public key given as the signing key",
         [](const fs::path&, const fs::path& key) {
             // key.sec already exists, so the copy needs overwrite_existing. The public key file
             // also has a comment line and a base64 line, so its layout alone doesn't give it
             // away.
             fs::copy_file(key.parent_path() / "key.pub", key, fs::copy_options::overwrite_existing);
         },
         "not a minisign secret key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        makeKeyPair(dir.path());
        makeRelease(dir.path() / "release");
        // Must run after both make functions, which would undo the damage, and before the server
        // reads the files.
        c.spoil(dir.path() / "release", dir.path() / "key.sec");
        const auto [code, output] = ServerProcess::runToExit(
            {"--listen", "127.0.0.1:0", "--data-dir", (dir.path() / "data").string(), "--release-dir",
             (dir.path() / "release").string(), "--signing-key", (dir.path() / "key.sec").string()});
        EXPECT_EQ(code, 1);
        EXPECT_NE(output.find(c.reason), std::string::npos) << output;
    }
    // One option without the other is a usage error with exit code 2, apart from the 1 given for a
    // release that can't be used.
    const auto [code, output] = ServerProcess::runToExit(
        {"--listen", "127.0.0.1:0", "--data-dir", "/tmp/unused", "--release-dir", "/tmp"});
    EXPECT_EQ(code, 2);
    EXPECT_NE(output.find("--release-dir and --signing-key go together"), std::string::npos) << output;
}

} // namespace
