// Writes that queue up behind a running one share the next commit, each in a savepoint of its own:
// one that throws undoes only itself, and the steps after the commit run in commit order.
#include "storage/group_commit.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace lumivale::server;
using namespace lumivale::test;
using namespace std::chrono_literals;

namespace {

// Drives GroupCommit from several threads against a real database in a temporary directory. Each
// test first parks a transaction on the database, starts its writes while that one waits, then
// releases it so that the waiting writes run together. The results are judged by what each caller
// got back and by the rows read afterwards in id order. The members are declared in the order they
// need each other: the database lives in the directory, and the group commit uses both the
// database and the mutex.
class GroupCommitTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_database.transaction([](Connection& connection) {
            connection.exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT NOT NULL UNIQUE)");
        });
    }

    std::vector<std::string> stored() {
        return m_database.withConnection([](Connection& connection) {
            std::vector<std::string> texts;
            auto query = connection.prepare("SELECT text FROM notes ORDER BY id");
            while (query->executeStep())
                texts.push_back(query->getColumn(0).getString());
            return texts;
        });
    }

    TempDir m_dir;
    Database m_database{m_dir.path() / "test.db", 2};
    std::mutex m_order;
    GroupCommit m_commits{m_database, m_order};
};

TEST_F(GroupCommitTest, QueuedWritesCommitTogetherAndAFailingOneUndoesOnlyItself) {
    // Hold the writer so every run below queues up behind the first leader.
    std::promise<void> release;
    auto blocker = std::async(std::launch::async, [&] {
        m_database.transaction([&](Connection&) { release.get_future().wait(); });
    });
    // Gives the blocker time to get inside its transaction; a write started sooner could go first
    // and commit alone.
    std::this_thread::sleep_for(50ms);

    // No lock here guards this vector, so the test relies on the after-commit steps running one at
    // a time.
    std::vector<std::string> announced;
    std::vector<std::future<std::string>> runs;
    for (const std::string text : {"a", "b", "bad", "c", "d"}) {
        // The text is captured by copy because the loop variable is gone before the task gets to
        // run its write.
        runs.push_back(std::async(std::launch::async, [&, text]() -> std::string {
            try {
                m_commits.run(
                    [&](SQLite::Database& connection) {
                        SQLite::Statement insert(connection, "INSERT INTO notes (text) VALUES (?)");
                        insert.bind(1, text);
                        insert.exec();
                        // Throwing after the insert means there is a row to undo, which a throw
                        // before it would not test.
                        if (text == "bad")
                            throw std::runtime_error("refused after writing");
                    },
                    [&, text] { announced.push_back(text); });
                return "ok";
            } catch (const std::runtime_error& error) {
                return error.what();
            }
        }));
        // Spaces the starts so the writes tend to queue in list order. The checks don't depend on
        // it, since outcomes are collected by task and the announcements are compared with the
        // stored order.
        std::this_thread::sleep_for(10ms);
    }
    release.set_value();
    blocker.get();

    std::vector<std::string> outcomes;
    for (auto& run : runs) {
        ASSERT_EQ(run.wait_for(5s), std::future_status::ready) << "a queued write never finished";
        outcomes.push_back(run.get());
    }
    EXPECT_EQ(outcomes, (std::vector<std::string>{"ok", "ok", "refused after writing", "ok", "ok"}));
    const auto texts = stored();
    EXPECT_EQ(texts.size(), 4U);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "bad"), 0);
    EXPECT_EQ(announced, texts) << "after-commit steps left out of commit order";
}

TEST_F(GroupCommitTest, ALaterWriteInTheSameBatchSeesAnEarlierOne) {
    // A repeat of the same key inside one batch must find the first, as it would across commits.
    std::promise<void> release;
    auto blocker = std::async(std::launch::async, [&] {
        m_database.transaction([&](Connection&) { release.get_future().wait(); });
    });
    std::this_thread::sleep_for(50ms);
    auto insertOnce = [&] {
        return std::async(std::launch::async, [&] {
            bool inserted = false;
            m_commits.run([&](SQLite::Database& connection) {
                // This count must see a row inserted earlier in the batch though it isn't
                // committed yet. Otherwise the second insert would hit the UNIQUE constraint.
                SQLite::Statement seen(connection, "SELECT COUNT(*) FROM notes WHERE text = 'once'");
                seen.executeStep();
                if (seen.getColumn(0).getInt() == 0) {
                    connection.exec("INSERT INTO notes (text) VALUES ('once')");
                    inserted = true;
                }
            });
            return inserted;
        });
    };
    auto first = insertOnce();
    auto second = insertOnce();
    auto third = insertOnce();
    std::this_thread::sleep_for(50ms);
    release.set_value();
    blocker.get();
    // The flags add up as 0 or 1, so a sum of 1 means one task inserted and two found the row.
    EXPECT_EQ(first.get() + second.get() + third.get(), 1);
    EXPECT_EQ(stored(), std::vector<std::string>{"once"});
}

} // namespace
