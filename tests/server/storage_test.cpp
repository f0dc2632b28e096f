// The database under --data-dir: created in WAL mode, migrated once, kept across restarts, and
// never mistaken for a schema this build does not know.
#include "storage/schema_migrations.h"
#include "support/server_process.h"
#include "support/sqlite_rows.h"
#include "support/temp_dir.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

using namespace lumivale::server;
using namespace lumivale::test;

namespace {

// gtest builds a new fixture for each test, so each starts with an empty temporary directory; only
// the restarts inside one test share a database and a log.
class StorageTest : public ::testing::Test {
protected:
    // TempDir creates just the root, so the service has to create both of these levels itself.
    std::filesystem::path dataDir() const { return m_dir.path() / "data" / "nested"; }
    std::filesystem::path database() const { return dataDir() / "lumivale.db"; }
    std::filesystem::path log() const { return m_dir.path() / "server.log"; }

    TempDir m_dir;
};

TEST_F(StorageTest, CreatesTheDataDirectoryWithAWalDatabase) {
    ASSERT_EQ(serveOnce(dataDir(), log()), 0);

    ASSERT_TRUE(std::filesystem::is_regular_file(database()));
    // SQLite keeps WAL mode in the file itself, so this later connection still sees it after the
    // service has stopped.
    EXPECT_EQ(queryRows(database(), "PRAGMA journal_mode"), (Rows{{"wal"}}));
    // The mask keeps just the group and other bits: 0700 leaves nothing, while 0750 would leave
    // the group's read and execute bits.
    const auto perms = std::filesystem::status(dataDir()).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

TEST_F(StorageTest, MigrationsRunOnceAndRestartKeepsData) {
    ASSERT_EQ(serveOnce(dataDir(), log(), {"--seed", "demo"}), 0);
    // applied_at is part of the snapshot, so a migration that ran again and rewrote its row would
    // show up as a difference.
    const auto versions =
        queryRows(database(), "SELECT version, name, applied_at FROM schema_version ORDER BY version");
    const auto users = queryRows(database(), "SELECT id, username, password_hash FROM users ORDER BY id");
    ASSERT_EQ(versions.size(), schemaMigrations().size());
    EXPECT_EQ(versions.back()[0], std::to_string(schemaMigrations().back().version));
    ASSERT_FALSE(users.empty());

    // Starts without --seed this time, so the users found afterwards must come from the first run.
    ASSERT_EQ(serveOnce(dataDir(), log()), 0);

    EXPECT_EQ(queryRows(database(), "SELECT version, name, applied_at FROM schema_version ORDER BY version"),
              versions);
    EXPECT_EQ(queryRows(database(), "SELECT id, username, password_hash FROM users ORDER BY id"), users);
}

TEST_F(StorageTest, RefusesADatabaseFromANewerBuild) {
    ASSERT_EQ(serveOnce(dataDir(), log()), 0);
    {
        // The inner scope closes this connection before the service opens the file again.
        SQLite::Database connection(database().string(), SQLite::OPEN_READWRITE);
        connection.exec(
            "INSERT INTO schema_version (version, name, applied_at) VALUES (999, 'from the future', 0)");
    }

    // The ServerProcess constructor throws when the child exits before listening, so an expected
    // refusal goes through runToExit, which answers the code and the output.
    const auto [code, output] =
        ServerProcess::runToExit({"--listen", "127.0.0.1:0", "--data-dir", dataDir().string()});

    EXPECT_EQ(code, 1);
    EXPECT_NE(output.find("schema version 999"), std::string::npos) << output;
}

} // namespace
