/*
 * Packs a small client build on disk and checks the result through the table the host serves from.
 * The fixture writes the files, packs the directory and builds entries that borrow the packed
 * data. The tests then look files up, resolve page requests and decompress content. The last test
 * needs no fixture, as it checks the generated C++ text directly.
 */
#include "lib/assetpack.h"
#include "lib/assettable.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace fs = std::filesystem;

namespace {
// A small client build: the single page, a route page, a script, a binary image and a dot file.
class AssetTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory. A leftover from an earlier process with the same id is removed first.
        root = fs::temp_directory_path() / ("lumivale-assets-" + std::to_string(::getpid()));
        fs::remove_all(root);
        // The binary entries give their length (16 and 7 bytes) because they contain zero bytes,
        // at which a plain C string would end.
        files = {
            {"index.html", "<!doctype html><title>岚讯</title>"},
            {"login/index.html", "<!doctype html><p>login</p>"},
            {"assets/index-3f2a.js", std::string(200000, 'a') + "console.log(1)"},
            {"logo.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
            {"font/Alimama.woff2", std::string("wOF2\0\xff\x01", 7)},
        };
        for (const auto& [path, content] : files)
            write(path, content);
        // Written to disk but not listed in `files`, so packing it would make the two counts
        // differ.
        write(".stamp", "");
        packed = packDirectory(root);
        // The entries hold pointers into `packed`, so `packed` must stay alive and unchanged for
        // as long as `table` is used.
        for (const auto& asset : packed)
            table.push_back({asset.path.c_str(), asset.mimeType.c_str(), asset.compressed.data(),
                             asset.compressed.size()});
    }
    void TearDown() override { fs::remove_all(root); }

    void write(const std::string& relative, const std::string& content) {
        fs::create_directories((root / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the directory is packed.
        std::ofstream(root / relative, std::ios::binary) << content;
    }

    fs::path root;
    std::map<std::string, std::string> files;
    std::vector<PackedAsset> packed;
    std::vector<EmbeddedAsset> table;
};
} // namespace

TEST_F(AssetTableTest, EveryFileRoundTripsThroughBrotli) {
    ASSERT_EQ(packed.size(), files.size()) << "dot files stay out of the table";
    const AssetTable assets(table);
    for (const auto& [path, content] : files) {
        const auto* asset = assets.find("/" + path);
        ASSERT_NE(asset, nullptr) << path;
        // The result is an optional, and an empty one never equals the content, so a failed
        // decompression fails here too.
        EXPECT_EQ(AssetTable::decompress(*asset), content) << path;
    }
    // The script is 200014 bytes long, nearly all of it one repeated letter.
    const auto* script = assets.find("/assets/index-3f2a.js");
    EXPECT_LT(script->size, 1000u) << "repetitive text must actually be compressed";
}

TEST_F(AssetTableTest, ResolvesRoutesFilesAndMisses) {
    const AssetTable assets(table);
    // A path whose last segment has no dot gets the single page, even "/login", for which a route
    // page exists; only the trailing slash selects that one. A last segment with a dot counts as a
    // file name, so "/user/v1.2" is a miss and does not fall back to the page.
    const struct {
        const char* request;
        const char* served; // nullptr: not found
    } cases[] = {
        {"/", "/index.html"},
        {"", "/index.html"},
        {"/index.html", "/index.html"},
        {"/login", "/index.html"},
        {"/login/", "/login/index.html"},
        {"/login/index.html", "/login/index.html"},
        {"/desktop/setting", "/index.html"},
        {"/user/v1.2", nullptr},
        {"/assets/index-3f2a.js", "/assets/index-3f2a.js"},
        {"/assets/missing.js", nullptr},
        {"/logo.png", "/logo.png"},
        {"/images/missing.png", nullptr},
        {"/.stamp", nullptr},
    };
    for (const auto& c : cases) {
        const auto* asset = assets.resolve(c.request);
        if (!c.served) {
            EXPECT_EQ(asset, nullptr) << c.request;
            continue;
        }
        ASSERT_NE(asset, nullptr) << c.request;
        EXPECT_STREQ(asset->path, c.served) << c.request;
    }
}

TEST_F(AssetTableTest, ContentTypesFollowExtensions) {
    const AssetTable assets(table);
    EXPECT_STREQ(assets.find("/index.html")->mimeType, "text/html; charset=utf-8");
    EXPECT_STREQ(assets.find("/assets/index-3f2a.js")->mimeType, "text/javascript; charset=utf-8");
    EXPECT_STREQ(assets.find("/logo.png")->mimeType, "image/png");
    EXPECT_STREQ(assets.find("/font/Alimama.woff2")->mimeType, "font/woff2");
}

TEST_F(AssetTableTest, CorruptDataIsReportedNotServed) {
    // These bytes are not a valid Brotli stream, so the result must be an empty optional and not
    // partial text.
    std::vector<unsigned char> garbage{1, 2, 3, 4, 5};
    const EmbeddedAsset broken{"/index.html", "text/html", garbage.data(), garbage.size()};
    EXPECT_FALSE(AssetTable::decompress(broken).has_value());
}

TEST(AssetTableSource, GeneratedSourceEscapesPathsAndKeepsEveryByte) {
    // The path holds a quote, a backslash and a three-byte UTF-8 character; the data holds both
    // the smallest and the largest byte value.
    const std::vector<PackedAsset> assets{{"/a\"b\\c/中.js", "text/javascript", {0, 255, 7}}};
    const std::string source = renderAssetTableSource(assets);
    EXPECT_NE(source.find("0,255,7,"), std::string::npos);
    // Each non-ASCII byte ends its own string literal, because a hex escape would otherwise take
    // in any hex digits that follow it.
    EXPECT_NE(source.find(R"("/a\"b\\c/\xe4""\xb8""\xad"".js")"), std::string::npos);
    EXPECT_NE(source.find("kEmbeddedAssetCount = 1;"), std::string::npos);
}
