/*
 * Runs one statement on a read-only connection and copies its rows out as text, so they outlive
 * the statement and the connection.
 */
#include "support/sqlite_rows.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace lumivale::test {

Rows queryRows(const std::filesystem::path& database, const std::string& sql) {
    SQLite::Database connection(database.string(), SQLite::OPEN_READONLY);
    SQLite::Statement query(connection, sql);
    Rows rows;
    while (query.executeStep()) {
        Row row;
        for (int i = 0; i < query.getColumnCount(); ++i) {
            const auto column = query.getColumn(i);
            // An integer 5 becomes "5", and NULL stays distinct from an empty string.
            row.push_back(column.isNull() ? std::nullopt : std::optional(column.getString()));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace lumivale::test
