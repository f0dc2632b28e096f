#pragma once

#include "storage/statement_lease.h"

#include <SQLiteCpp/Database.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

namespace lumivale::server {

// One SQLite connection that keeps its prepared statements: on the hot paths preparing the short
// queries cost more than running them. Used by one thread at a time (the Database hands it out).
class Connection : public SQLite::Database {
public:
    enum class Access { ReadWrite, ReadOnly };

    Connection(const std::filesystem::path& file, Access access);

    // The statement for `sql`, prepared on first use. A text already lent out (a nested use) gets a
    // fresh statement, which is then kept in its place.
    StatementLease prepare(const std::string& sql);

private:
    friend class StatementLease;
    void giveBack(std::string sql, std::unique_ptr<SQLite::Statement> statement) noexcept;

    std::unordered_map<std::string, std::unique_ptr<SQLite::Statement>> m_idle;
};

} // namespace lumivale::server
