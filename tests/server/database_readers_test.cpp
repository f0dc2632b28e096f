// Queries run on read-only connections of their own: a long write never holds them up, and they
// see only what was committed. Cached statements stay correct when the same query nests.
#include "storage/database.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <future>
#include <vector>

using namespace lumivale::server;
using namespace lumivale::test;
using namespace std::chrono_literals;

namespace {

// Checks how reads and writes share one SQLite file through Database. SetUp commits two rows, and
// the notes() helper counts them through withConnection, while writes go through transaction. The
// tests then hold a write open during a count, nest one query in itself on a single connection,
// and run many counts at once. The expected counts follow from the two committed rows.
class DatabaseReadersTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_database.transaction([](Connection& connection) {
            connection.exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT NOT NULL)");
            connection.exec("INSERT INTO notes (text) VALUES ('first'), ('second')");
        });
    }

    // COUNT(*) yields exactly one row, so a single step is enough before reading column 0.
    int notes() {
        return m_database.withConnection([](Connection& connection) {
            auto query = connection.prepare("SELECT COUNT(*) FROM notes");
            query->executeStep();
            return query->getColumn(0).getInt();
        });
    }

    TempDir m_dir;
    // Declared after m_dir so that it is built once the directory exists and destroyed before the
    // directory goes away.
    Database m_database{m_dir.path() / "test.db", 2};
};

TEST_F(DatabaseReadersTest, QueriesDoNotWaitForAnOpenWriteAndSeeOnlyCommits) {
    // The two promises fix the order of events: written tells the test that the insert has run,
    // and release keeps the transaction open until the test has counted.
    std::promise<void> written;
    std::promise<void> release;
    auto writer = std::async(std::launch::async, [&] {
        m_database.transaction([&](Connection& connection) {
            connection.exec("INSERT INTO notes (text) VALUES ('third')");
            written.set_value();
            release.get_future().wait();
        });
    });
    written.get_future().wait();

    // The count runs on another thread so that a blocked query shows up as a timeout instead of
    // hanging at this line.
    auto reader = std::async(std::launch::async, [this] { return notes(); });
    ASSERT_EQ(reader.wait_for(1s), std::future_status::ready) << "a query waited behind the write";
    // The third row is inserted but not committed, so the count is still 2. It becomes 3 only
    // after the writer has finished.
    EXPECT_EQ(reader.get(), 2);

    release.set_value();
    writer.get();
    EXPECT_EQ(notes(), 3);
}

TEST_F(DatabaseReadersTest, TheSameQueryNestedInsideItselfKeepsBothCursors) {
    const auto seen = m_database.withConnection([](Connection& connection) {
        std::vector<std::string> rows;
        const std::string sql = "SELECT text FROM notes ORDER BY id";
        {
            // Both handles use the same SQL text on the same connection. If they shared one
            // cursor, the inner loop would run it to the end and the outer loop would stop early.
            // With separate cursors, two rows times two rows give four pairs.
            auto outer = connection.prepare(sql);
            while (outer->executeStep()) {
                auto inner = connection.prepare(sql);
                while (inner->executeStep())
                    rows.push_back(outer->getColumn(0).getString() + "/" + inner->getColumn(0).getString());
            }
        }
        // The cached statement went back reset and unbound: it starts from its first row again.
        auto again = connection.prepare(sql);
        again->executeStep();
        rows.push_back(again->getColumn(0).getString());
        return rows;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"first/first", "first/second", "second/first", "second/second",
                                              "first"}));
}

TEST_F(DatabaseReadersTest, MoreQueriesThanReadersAllFinish) {
    std::vector<std::future<int>> queries;
    // All 16 futures are created before the first get(), so the queries can overlap and compete
    // for connections.
    for (int i = 0; i < 16; ++i)
        queries.push_back(std::async(std::launch::async, [this] { return notes(); }));
    for (auto& query : queries)
        EXPECT_EQ(query.get(), 2);
}

} // namespace
