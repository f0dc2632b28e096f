// Schema steps apply in order, each all or nothing, and only once.
#include "storage/database.h"
#include "storage/migrator.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>

using namespace lumivale::server;
using namespace lumivale::test;

namespace {

// Runs short lists of steps against a database file in a fresh folder and looks at the tables left
// behind. applyMigrations returns how many steps it ran, and schema_version keeps a row for each
// applied step, so repeated calls on one database show what still counts as pending.
constexpr Migration kCreateNotes{1, "notes",
                                 "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT NOT NULL);"};
// The first two statements succeed and the third fails, so there is both a new table and a row in
// an older table to undo. It shares version 2 with kAddTags, which can then take its place.
constexpr Migration kAddTagsBroken{2, "tags",
                                   "CREATE TABLE tags (id INTEGER PRIMARY KEY);"
                                   "INSERT INTO notes (text) VALUES ('half done');"
                                   "INSERT INTO no_such_table VALUES (1);"};
constexpr Migration kAddTags{2, "tags", "CREATE TABLE tags (id INTEGER PRIMARY KEY);"};

class MigratorTest : public ::testing::Test {
protected:
    bool hasTable(const char* name) {
        return m_database.withConnection(
            [name](SQLite::Database& connection) { return connection.tableExists(name); });
    }
    int count(const char* sql) {
        return m_database.withConnection(
            [sql](SQLite::Database& connection) { return connection.execAndGet(sql).getInt(); });
    }

    // Must stay above m_database: members are destroyed in reverse order, so the database closes
    // before its folder goes.
    TempDir m_dir;
    Database m_database{m_dir.path() / "test.db"};
};

TEST_F(MigratorTest, AppliesPendingStepsOnlyOnce) {
    const std::array steps{kCreateNotes, kAddTags};

    EXPECT_EQ(applyMigrations(m_database, std::span(steps).first(1)), 1);
    EXPECT_EQ(applyMigrations(m_database, steps), 1);
    EXPECT_EQ(applyMigrations(m_database, steps), 0);

    EXPECT_TRUE(hasTable("tags"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM schema_version"), 2);
}

TEST_F(MigratorTest, FailedStepLeavesNothingOfItself) {
    const std::array broken{kCreateNotes, kAddTagsBroken};

    EXPECT_ANY_THROW(applyMigrations(m_database, broken));

    EXPECT_TRUE(hasTable("notes"));
    EXPECT_FALSE(hasTable("tags"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 0);
    // Step 1 stays recorded although step 2 failed in the same call, so the repaired list has just
    // one step left to run.
    EXPECT_EQ(count("SELECT MAX(version) FROM schema_version"), 1);

    const std::array fixed{kCreateNotes, kAddTags};
    EXPECT_EQ(applyMigrations(m_database, fixed), 1);
    EXPECT_TRUE(hasTable("tags"));
}

TEST_F(MigratorTest, RefusesASchemaNewerThanItsSteps) {
    const std::array steps{kCreateNotes, kAddTags};
    applyMigrations(m_database, steps);

    EXPECT_THROW(applyMigrations(m_database, std::span(steps).first(1)), std::runtime_error);
}

TEST_F(MigratorTest, RejectsStepsOutOfSequence) {
    // Versions jump from 1 to 3. The missing notes table shows that the sequence is checked before
    // even the valid first step runs.
    const std::array gap{kCreateNotes, Migration{3, "gap", "SELECT 1;"}};

    EXPECT_THROW(applyMigrations(m_database, gap), std::logic_error);
    EXPECT_FALSE(hasTable("notes"));
}

} // namespace
