#include "oss/service_secret.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using lumivale::server::loadServiceSecret;

void writeFile(const std::filesystem::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}

// The generated key is random bytes: one that happens to end in a line-break byte must survive a
// restart whole, or the service would refuse its own data directory.
TEST(ServiceSecretTest, AGeneratedKeyIsReadBackByteForByte) {
    lumivale::test::TempDir dir;
    for (const std::string ending : {"\n", "\r\n", "\r"}) {
        const std::string stored = std::string(32 - ending.size(), 'k') + ending;
        writeFile(dir.path() / "service.secret", stored);
        EXPECT_EQ(loadServiceSecret(std::nullopt, dir.path()), stored);
    }
}

TEST(ServiceSecretTest, AGeneratedKeyStaysTheSameAcrossStarts) {
    lumivale::test::TempDir dir;
    const auto first = loadServiceSecret(std::nullopt, dir.path());
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(loadServiceSecret(std::nullopt, dir.path()), first);
}

TEST(ServiceSecretTest, ADeploymentFileMayEndWithALineBreakButMustBeLongEnough) {
    lumivale::test::TempDir dir;
    const auto file = dir.path() / "deployed.secret";
    const std::string key(40, 's');
    writeFile(file, key + "\r\n");
    EXPECT_EQ(loadServiceSecret(file, dir.path()), key);

    writeFile(file, std::string(31, 's') + "\n");
    EXPECT_THROW(loadServiceSecret(file, dir.path()), std::runtime_error);
}

} // namespace
