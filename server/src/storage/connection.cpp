/*
 * Opens a SQLite connection and lends out prepared statements, keeping idle ones by their SQL
 * text.
 */
#include "storage/connection.h"

#include <sqlite3.h>

#include <exception>

namespace lumivale::server {

namespace {

constexpr int kBusyTimeoutMs = 5000;

int openFlags(Connection::Access access) {
    return access == Connection::Access::ReadOnly ? SQLite::OPEN_READONLY
                                                  : SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE;
}

} // namespace

Connection::Connection(const std::filesystem::path& file, Access access)
    : SQLite::Database(file.string(), openFlags(access)) {
    // A locked database is retried for up to five seconds before a call fails as busy.
    setBusyTimeout(kBusyTimeoutMs);
}

StatementLease Connection::prepare(const std::string& sql) {
    if (const auto idle = m_idle.find(sql); idle != m_idle.end()) {
        // Taken out of the map while lent, so a nested use cannot get the same statement.
        auto statement = std::move(idle->second);
        m_idle.erase(idle);
        return {*this, sql, std::move(statement)};
    }
    return {*this, sql, std::make_unique<SQLite::Statement>(*this, sql)};
}

void Connection::giveBack(std::string sql, std::unique_ptr<SQLite::Statement> statement) noexcept {
    // A statement that cannot be reset is dropped rather than lent out again.
    if (statement->tryReset() != SQLITE_OK)
        return;
    try {
        // A reset keeps bound values; clearing them stops them reaching the next borrower.
        statement->clearBindings();
        // If this text already has an idle statement, that one stays and this one is destroyed.
        m_idle.try_emplace(std::move(sql), std::move(statement));
    } catch (const std::exception&) {
    }
}

} // namespace lumivale::server
