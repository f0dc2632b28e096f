#pragma once

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lumivale::server {

// Failed password checks by subject (an account or a client address). Every call runs on a connection
// the caller holds.
class SignInFailureStore {
public:
    int countSince(SQLite::Database& connection, const std::string& subject, std::int64_t since) const;
    // Answers the rows made, one per subject.
    std::vector<std::int64_t> record(SQLite::Database& connection, const std::vector<std::string>& subjects,
                                     std::int64_t at) const;
    void remove(SQLite::Database& connection, const std::vector<std::int64_t>& rows) const;
    // Failures at or before `until`.
    void prune(SQLite::Database& connection, std::int64_t until) const;
    void clear(SQLite::Database& connection, const std::string& subject) const;
};

} // namespace lumivale::server
