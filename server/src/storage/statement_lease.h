#pragma once

#include <SQLiteCpp/Statement.h>

#include <memory>
#include <string>

namespace lumivale::server {

class Connection;

// A cached prepared statement lent to one caller; it goes back reset and unbound when the lease
// ends, so no read snapshot outlives the query.
class StatementLease {
public:
    StatementLease(Connection& owner, std::string sql, std::unique_ptr<SQLite::Statement> statement)
        : m_owner(&owner)
        , m_sql(std::move(sql))
        , m_statement(std::move(statement)) {}
    ~StatementLease();

    StatementLease(const StatementLease&) = delete;
    StatementLease& operator=(const StatementLease&) = delete;

    SQLite::Statement& operator*() { return *m_statement; }
    SQLite::Statement* operator->() { return m_statement.get(); }

private:
    Connection* m_owner = nullptr;
    std::string m_sql;
    std::unique_ptr<SQLite::Statement> m_statement;
};

} // namespace lumivale::server
