// GET and HEAD /api/public/font/<file>: the client's font base URL, served from --font-dir and from
// nowhere else, whatever the name tries.
#include "support/server_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace lumivale::test;

namespace {

namespace fs = std::filesystem;

// Runs a server with a prepared font directory and checks which names the font route answers. The
// suite setup lays out real fonts, links, a hidden file, a non-font, a directory with a font's
// name and a secret file beside the font directory; the tests then request them through get().
// Each font's content includes its own file name, so a body shows which file was read. The last
// test starts its own server to cover a missing or wrong --font-dir option.
constexpr auto kSecret = "the secret outside the font directory";

// The temporary stream is closed at the end of the statement, so the content is on file before the
// caller goes on. Binary mode keeps the bytes unchanged.
void writeFile(const fs::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}

class FontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<TempDir>();
        const auto fonts = s_dir->path() / "fonts";
        // Creates the font directory and, inside it, a directory that looks like a font by name.
        // It must come before the writes below, because opening an ofstream does not create
        // missing parents.
        fs::create_directories(fonts / "folder.woff2");
        for (const auto* name : {"Sans.woff2", "Sans.woff", "Mono.ttf", "Serif.otf", "Health.ttc", "Caps.TTF",
                                 ".hidden.woff2", "notes.txt"})
            writeFile(fonts / name, std::string("font bytes of ") + name);
        writeFile(s_dir->path() / "secret.woff2", kSecret);
        // Link targets are resolved from the link's own directory. alias.woff2 therefore stays
        // inside fonts, while escape.woff2 climbs one level to the secret file written above.
        fs::create_symlink("Sans.woff2", fonts / "alias.woff2");
        fs::create_symlink("../secret.woff2", fonts / "escape.woff2");
        s_server = std::make_unique<ServerProcess>(s_dir->path() / "data", s_dir->path() / "server.log",
                                                   std::vector<std::string>{"--font-dir", fonts.string()});
    }
    static void TearDownTestSuite() {
        // The process goes first, as it still uses files below the directory.
        s_server.reset();
        s_dir.reset();
    }

    // The name is joined to the path as given, with no encoding here, so callers write percent
    // escapes themselves.
    static HttpResponse get(const std::string& name, const Headers& headers = {}) {
        return s_server->client().get("/api/public/font/" + name, headers);
    }

    static inline std::unique_ptr<TempDir> s_dir;
    static inline std::unique_ptr<ServerProcess> s_server;
};

TEST_F(FontTest, ServesFontFilesOfTheDirectoryByName) {
    struct Case {
        std::string name;
        std::string file;
        std::string contentType;
    };
    // For the last two rows the requested name differs from the file served: a link within the
    // directory is followed, and %2E is decoded to a dot before the lookup. Caps.TTF shows that
    // the extension is matched without regard to case.
    const std::vector<Case> cases{
        {"Sans.woff2", "Sans.woff2", "font/woff2"},
        {"Sans.woff", "Sans.woff", "font/woff"},
        {"Mono.ttf", "Mono.ttf", "font/ttf"},
        {"Serif.otf", "Serif.otf", "font/otf"},
        {"Health.ttc", "Health.ttc", "font/collection"},
        {"Caps.TTF", "Caps.TTF", "font/ttf"},
        {"alias.woff2", "Sans.woff2", "font/woff2"},
        {"Sans%2Ewoff2", "Sans.woff2", "font/woff2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto response = get(c.name, {{"Origin", "app://localhost"}});
        ASSERT_EQ(response.status, 200);
        EXPECT_EQ(response.body, std::string("font bytes of ") + c.file);
        EXPECT_EQ(response.header("Content-Type"), c.contentType);
        EXPECT_EQ(response.header("Access-Control-Allow-Origin"), "app://localhost");
        EXPECT_TRUE(response.header("ETag").has_value());
        // value_or("") turns a missing header into an ordinary failed expectation, since find then
        // returns npos.
        EXPECT_NE(response.header("Cache-Control").value_or("").find("max-age="), std::string::npos);
    }
}

TEST_F(FontTest, NothingOutsideTheDirectoryOrOtherThanAFontIsServed) {
    // std::string is built from each literal, and %00 is plain text here; it becomes a NUL only if
    // the server decodes it.
    for (const std::string name : {
             "../secret.woff2",       // traversal
             "..%2Fsecret.woff2",     // encoded traversal
             "%2E%2E%2Fsecret.woff2", // fully encoded traversal
             "..%5Csecret.woff2",     // backslash
             "%2Fetc%2Fpasswd",       // absolute path
             "escape.woff2",          // a link leading out of the directory
             "Sans.woff2%00.woff2",   // NUL, which would cut the name short
             "..",                    // the parent itself
             ".hidden.woff2",         // hidden file
             "notes.txt",             // not a font
             "folder.woff2",          // not a file
             "missing.woff2",         // no such file
         }) {
        SCOPED_TRACE(name);
        const auto response = get(name);
        // Each kind of refusal gives the same 404, so the answer does not reveal whether a file
        // exists outside the directory.
        EXPECT_EQ(response.status, 404);
        EXPECT_EQ(response.body.find(kSecret), std::string::npos);
    }
}

TEST_F(FontTest, HeadAnswersTheHeadOfAGetWithoutTheBody) {
    const auto full = get("Sans.woff2");
    const auto head = s_server->client().request("HEAD", "/api/public/font/Sans.woff2");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.body, "");
    // The length must be that of the body a GET would send. For Sans.woff2 that is 24: 14 bytes of
    // "font bytes of " and 10 of the name.
    EXPECT_EQ(head.header("Content-Length"), std::to_string(full.body.size()));
    EXPECT_EQ(head.header("Content-Type"), "font/woff2");
    EXPECT_EQ(head.header("ETag"), full.header("ETag"));
    EXPECT_EQ(s_server->client().request("HEAD", "/api/public/font/missing.woff2").status, 404);
}

TEST_F(FontTest, AnUnchangedFontIsRevalidatedWithoutItsBytes) {
    // The tag has to come from a real answer, because the 304 depends on sending back the server's
    // current value.
    const auto etag = get("Mono.ttf").header("ETag").value_or("");
    const auto again = get("Mono.ttf", {{"If-None-Match", etag}});
    EXPECT_EQ(again.status, 304);
    EXPECT_EQ(again.body, "");
}

TEST(FontSetupTest, WithoutTheOptionThereAreNoFonts) {
    TempDir dir;
    writeFile(dir.path() / "Sans.woff2", "font bytes");
    // The data directory itself holds a font-named file: it must not be what the route serves.
    ServerProcess server(dir.path(), dir.path() / "server.log");
    EXPECT_EQ(server.client().get("/api/public/font/Sans.woff2").status, 404);

    // A --font-dir that does not exist makes the process end at startup, so it is run to its exit
    // and its output is checked. Port 0 lets the system choose a free port.
    const auto [code, output] =
        ServerProcess::runToExit({"--listen", "127.0.0.1:0", "--data-dir", (dir.path() / "data").string(),
                                  "--font-dir", (dir.path() / "absent").string()});
    EXPECT_EQ(code, 1);
    EXPECT_NE(output.find("is not a directory"), std::string::npos) << output;
}

} // namespace
