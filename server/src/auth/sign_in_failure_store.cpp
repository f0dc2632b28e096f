/*
 * Keeps one row per failed sign-in and subject, and answers how many a subject has after a given
 * moment. Rows can be taken back singly by rowid, dropped by age or cleared for a whole subject.
 */
#include "auth/sign_in_failure_store.h"

#include <SQLiteCpp/Statement.h>

namespace lumivale::server {

int SignInFailureStore::countSince(SQLite::Database& connection, const std::string& subject,
                                   std::int64_t since) const {
    SQLite::Statement count(connection,
                            "SELECT COUNT(*) FROM sign_in_failures WHERE subject = ? AND failed_at > ?");
    count.bind(1, subject);
    count.bind(2, since);
    // COUNT(*) yields a row even when nothing matches, so the result of the step needs no check.
    count.executeStep();
    return count.getColumn(0).getInt();
}

// The rowids come back in the order of the subjects, and remove takes them as they are.
std::vector<std::int64_t> SignInFailureStore::record(SQLite::Database& connection,
                                                     const std::vector<std::string>& subjects,
                                                     std::int64_t at) const {
    SQLite::Statement insert(connection, "INSERT INTO sign_in_failures (subject, failed_at) VALUES (?, ?)");
    std::vector<std::int64_t> rows;
    for (const auto& subject : subjects) {
        insert.bind(1, subject);
        insert.bind(2, at);
        insert.exec();
        insert.reset();
        rows.push_back(connection.getLastInsertRowid());
    }
    return rows;
}

void SignInFailureStore::remove(SQLite::Database& connection, const std::vector<std::int64_t>& rows) const {
    SQLite::Statement remove(connection, "DELETE FROM sign_in_failures WHERE rowid = ?");
    for (const auto row : rows) {
        remove.bind(1, row);
        remove.exec();
        remove.reset();
    }
}

// The `<=` complements the `>` in countSince: pruning up to a window's start leaves the counts for
// that start unchanged.
void SignInFailureStore::prune(SQLite::Database& connection, std::int64_t until) const {
    SQLite::Statement prune(connection, "DELETE FROM sign_in_failures WHERE failed_at <= ?");
    prune.bind(1, until);
    prune.exec();
}

void SignInFailureStore::clear(SQLite::Database& connection, const std::string& subject) const {
    SQLite::Statement remove(connection, "DELETE FROM sign_in_failures WHERE subject = ?");
    remove.bind(1, subject);
    remove.exec();
}

} // namespace lumivale::server
