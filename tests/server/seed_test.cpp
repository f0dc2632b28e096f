// --seed demo: the demo world of three friends, their group with history and an AI robot, created
// once, with argon2id password hashes and never the password itself.
#include "support/server_process.h"
#include "support/sqlite_rows.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdlib>
#include <set>

using namespace lumivale::test;

namespace {

constexpr auto kDemoPassword = "lumivale123";

class SeedTest : public ::testing::Test {
protected:
    // sodium_init returns 0 the first time, 1 when already initialized and -1 on failure, so any
    // value from 0 up will do. It must run before the password check below is used.
    static void SetUpTestSuite() { ASSERT_GE(sodium_init(), 0); }

    std::filesystem::path dataDir() const { return m_dir.path() / "data"; }
    std::filesystem::path database() const { return dataDir() / "lumivale.db"; }
    std::filesystem::path log() const { return m_dir.path() / "server.log"; }

    Rows query(const std::string& sql) const { return queryRows(database(), sql); }

    // Everything the seed writes, in a stable order.
    std::vector<Rows> snapshot() const {
        // Reads full rows in a fixed order, so two snapshots are equal only if no row was added,
        // removed or rewritten. ORDER BY 1, 2 sorts by the first two columns.
        std::vector<Rows> tables;
        for (const auto* sql :
             {"SELECT * FROM users ORDER BY id", "SELECT * FROM friendships ORDER BY 1, 2",
              "SELECT * FROM rooms ORDER BY id", "SELECT * FROM direct_rooms ORDER BY room_id",
              "SELECT * FROM group_rooms ORDER BY room_id", "SELECT * FROM room_members ORDER BY 1, 2",
              "SELECT * FROM messages ORDER BY id", "SELECT * FROM applied_seeds ORDER BY name"})
            tables.push_back(query(sql));
        return tables;
    }

    static bool verifies(const std::string& hash, const std::string& password) {
        // Hashing the password again and comparing strings would not work, since each hash has its
        // own salt. libsodium reads the salt and cost settings from the stored string and returns
        // 0 on a match.
        return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
    }

    // Not static, so each test starts with no database and no log.
    TempDir m_dir;
};

TEST_F(SeedTest, SecondSeededStartChangesNothing) {
    ASSERT_EQ(serveOnce(dataDir(), log(), {"--seed", "demo"}), 0);
    const auto first = snapshot();
    // Without this, a seed that wrote nothing would pass, as two empty snapshots are equal. The
    // front table is users.
    ASSERT_FALSE(first.front().empty());

    ASSERT_EQ(serveOnce(dataDir(), log(), {"--seed", "demo"}), 0);

    // The hashes are part of the comparison, so creating the accounts again with the same password
    // would show up through the new salts.
    EXPECT_EQ(snapshot(), first);
}

TEST_F(SeedTest, DemoAccountsCarryArgon2idHashesOfTheDemoPassword) {
    ASSERT_EQ(serveOnce(dataDir(), log(), {"--seed", "demo"}), 0);

    // Sorting by username lines the rows up with the expected list below, which the loop walks by
    // index.
    const auto users =
        query("SELECT username, email, password_hash, user_type FROM users WHERE user_type = 0 "
              "AND password_hash IS NOT NULL ORDER BY username");
    // Has to be an assertion that stops the test, because the loop uses the number of rows to
    // index the three expected entries.
    ASSERT_EQ(users.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> expected{{"alice_demo", "alice@demo.lumivale"},
                                                                    {"bob_demo", "bob@demo.lumivale"},
                                                                    {"carol_demo", "carol@demo.lumivale"}};
    std::set<std::string> hashes;
    for (std::size_t i = 0; i < users.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(users[i][0], expected[i].first);
        EXPECT_EQ(users[i][1], expected[i].second);
        const auto hash = users[i][2].value_or("");
        EXPECT_TRUE(hash.starts_with("$argon2id$")) << hash;
        EXPECT_TRUE(verifies(hash, kDemoPassword));
        // Differs from the real password in the last character only.
        EXPECT_FALSE(verifies(hash, "lumivale124"));
        hashes.insert(hash);
    }
    EXPECT_EQ(hashes.size(), 3u) << "each account needs its own salt";

    // Searches the raw bytes of both files, so the password is found wherever it was written, not
    // just in the columns queried above.
    for (const auto& file : {database(), log()})
        EXPECT_EQ(readFile(file).find(kDemoPassword), std::string::npos) << file;
}

TEST_F(SeedTest, DemoWorldConnectsTheThreeFriendsAndARobot) {
    ASSERT_EQ(serveOnce(dataDir(), log(), {"--seed", "demo"}), 0);

    // COUNT(password_hash) skips NULLs, so "1" and "0" mean one robot that has no password.
    EXPECT_EQ(query("SELECT COUNT(*), COUNT(password_hash) FROM users WHERE user_type = 3"),
              (Rows{{"1", "0"}}));
    // Every ordered pair of the three is a friendship, and each pair has its one-to-one room.
    EXPECT_EQ(query("SELECT COUNT(*) FROM friendships f JOIN users a ON a.id = f.user_id JOIN users b ON "
                    "b.id = f.friend_id WHERE a.username LIKE '%_demo' AND b.username LIKE '%_demo'"),
              (Rows{{"6"}}));
    // A room is stored once per pair, not once per direction: three people make 3 * 2 / 2 = 3
    // rooms, against the 6 friendship rows above.
    EXPECT_EQ(
        query("SELECT COUNT(*) FROM direct_rooms d JOIN rooms r ON r.id = d.room_id JOIN users a ON a.id = "
              "d.user_low JOIN users b ON b.id = d.user_high WHERE r.type = 2 AND a.username LIKE '%_demo' "
              "AND b.username LIKE '%_demo'"),
        (Rows{{"3"}}));
    // One group of all three with exactly one owner.
    EXPECT_EQ(query("SELECT COUNT(*), SUM(m.role = 1) FROM group_rooms g JOIN room_members m ON m.room_id = "
                    "g.room_id WHERE g.name = '岚讯演示群'"),
              (Rows{{"3", "1"}}));
    // History exists in the group, and every message comes from a member of its room.
    EXPECT_GT(
        std::stoi(query("SELECT COUNT(*) FROM messages m JOIN group_rooms g ON g.room_id = m.room_id")[0][0]
                      .value()),
        0);
    // Counts messages whose sender has no membership row in that room. An empty table would also
    // give 0, which is why the check above first makes sure that messages exist.
    EXPECT_EQ(query("SELECT COUNT(*) FROM messages m WHERE NOT EXISTS (SELECT 1 FROM room_members r WHERE "
                    "r.room_id = m.room_id AND r.user_id = m.from_uid)"),
              (Rows{{"0"}}));
}

TEST_F(SeedTest, PlainStartCreatesNoAccounts) {
    ASSERT_EQ(serveOnce(dataDir(), log()), 0);

    // The query can only succeed if the users table exists, so a plain start still has to create
    // the schema.
    EXPECT_EQ(query("SELECT COUNT(*) FROM users"), (Rows{{"0"}}));
}

TEST_F(SeedTest, DeploymentPasswordReplacesTheDocumentedOne) {
    ::setenv("LUMIVALE_DEMO_PASSWORD", "another-demo-pass", 1);
    // The server takes the password from the environment. The exit code is kept and checked only
    // after the variable is unset, because a failed assertion returns at once and would leave it
    // set for later tests in this process.
    const int code = serveOnce(dataDir(), log(), {"--seed", "demo"});
    ::unsetenv("LUMIVALE_DEMO_PASSWORD");
    ASSERT_EQ(code, 0);

    // A missing user or a NULL hash makes at() or value() throw, which fails the test here.
    const auto hash =
        query("SELECT password_hash FROM users WHERE username = 'bob_demo'").at(0).at(0).value();
    EXPECT_TRUE(verifies(hash, "another-demo-pass"));
    // The deployment's password must take the place of the default, not work beside it.
    EXPECT_FALSE(verifies(hash, kDemoPassword));
    EXPECT_EQ(readFile(log()).find("another-demo-pass"), std::string::npos);
}

} // namespace
