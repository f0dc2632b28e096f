#include "facilities/updaterconfig.h"

#include <gtest/gtest.h>

// Compiled without the test hooks, as a release build is.
TEST(ReleaseUpdaterConfig, TheEnvironmentCannotReplaceTheFeedOrTheKey) {
    qputenv("LUMIVALE_UPDATER_ENDPOINT", "http://127.0.0.1:1/forged");
    qputenv("LUMIVALE_UPDATER_PUBKEY", "RWQforged");
    const UpdaterConfig config = UpdaterConfig::fromBuild();
    EXPECT_EQ(config.endpoint.toStdString(), "https://api.example.test/res/app/latest");
    EXPECT_EQ(config.publicKey.toStdString(), "RWQbuilt");
}
