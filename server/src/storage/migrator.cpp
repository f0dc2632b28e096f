/*
 * Compares the highest version recorded in the database with the length of the migration list and
 * runs the steps in between. The list is checked before the database is touched, because a version
 * doubles as a position: the step at index i must carry version i + 1.
 */
#include "storage/migrator.h"

#include "log/logger.h"
#include "util/clock.h"

#include <SQLiteCpp/Statement.h>
#include <fmt/format.h>

#include <stdexcept>
#include <string>

namespace lumivale::server {

namespace {

void checkSequence(std::span<const Migration> migrations) {
    for (std::size_t i = 0; i < migrations.size(); ++i) {
        if (migrations[i].version != static_cast<int>(i) + 1)
            throw std::logic_error(fmt::format("migration '{}' has version {}, expected {}",
                                               migrations[i].name, migrations[i].version, i + 1));
    }
}

// MAX gives NULL on an empty table; COALESCE turns it into 0, so a new database starts at the
// first step.
int currentVersion(SQLite::Database& connection) {
    connection.exec("CREATE TABLE IF NOT EXISTS schema_version ("
                    " version INTEGER PRIMARY KEY,"
                    " name TEXT NOT NULL,"
                    " applied_at INTEGER NOT NULL)");
    return connection.execAndGet("SELECT COALESCE(MAX(version), 0) FROM schema_version").getInt();
}

} // namespace

int applyMigrations(Database& database, std::span<const Migration> migrations) {
    checkSequence(migrations);
    const int known = static_cast<int>(migrations.size());
    // It may create the version table: a write.
    const int current = database.transaction(currentVersion);
    if (current > known)
        throw std::runtime_error(fmt::format(
            "the database has schema version {}, newer than this build knows ({})", current, known));

    // With version 3 recorded and 5 steps known, subspan(3) begins at version 4 and the answer is
    // 2. When both numbers are equal the span is empty and the answer is 0.
    for (const auto& migration : migrations.subspan(static_cast<std::size_t>(current))) {
        // The step and its row commit together: if the SQL fails, no version is recorded and the
        // next start tries this step again, while earlier steps stay applied.
        database.transaction([&](SQLite::Database& connection) {
            connection.exec(std::string(migration.sql));
            SQLite::Statement record(
                connection, "INSERT INTO schema_version (version, name, applied_at) VALUES (?, ?, ?)");
            record.bind(1, migration.version);
            record.bind(2, std::string(migration.name));
            record.bind(3, nowMillis());
            record.exec();
        });
        logging::info("schema migrated to version {} ({})", migration.version, migration.name);
    }
    return known - current;
}

} // namespace lumivale::server
