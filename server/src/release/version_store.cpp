/*
 * Reads and writes the app_versions table and shapes its rows as JSON. Lookup and paging select
 * the same column list and pass each row to one converter, so records look alike whichever way
 * they are found. The latest version is never stored as a flag but worked out in SQL by creation
 * time, with the higher id winning a tie.
 */
#include "release/version_store.h"

#include <SQLiteCpp/Statement.h>
#include <fmt/format.h>

namespace lumivale::server {

namespace {

// The order must match the column indexes in record(). The last column compares the row's id with
// that of the newest row in the whole table, so `isLatest` stays right under filters and on later
// pages.
constexpr std::string_view kColumns =
    "id, version, notice_summary, notice, created_at, updated_at,"
    " id = (SELECT id FROM app_versions ORDER BY created_at DESC, id DESC LIMIT 1)";

nlohmann::json record(SQLite::Statement& row) {
    return {
        {"id", row.getColumn(0).getInt64()},
        {"version", row.getColumn(1).getString()},
        {"noticeSummary", row.getColumn(2).getString()},
        {"notice", row.getColumn(3).getString()},
        {"createTime", row.getColumn(4).getInt64()},
        {"updateTime", row.getColumn(5).getInt64()},
        {"isLatest", row.getColumn(6).getInt() != 0},
    };
}

// LIKE treats these as wildcards; a keyword is matched as typed.
std::string likePattern(std::string_view keyword) {
    // The backslash is escaped too, as it is the ESCAPE character in the query. The keyword
    // "50%_a" becomes "%50\%\_a%" and matches that text anywhere in the column.
    std::string pattern = "%";
    for (const char c : keyword) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

} // namespace

std::optional<nlohmann::json> VersionStore::find(SQLite::Database& connection,
                                                 std::string_view version) const {
    const bool latest = version == "latest";
    SQLite::Statement query(connection,
                            latest ? fmt::format("SELECT {} FROM app_versions ORDER BY created_at DESC,"
                                                 " id DESC LIMIT 1",
                                                 kColumns)
                                   : fmt::format("SELECT {} FROM app_versions WHERE version = ?", kColumns));
    // The "latest" statement has no placeholder, so nothing may be bound to it. Otherwise one
    // leading "v" is dropped: "v1.0.0" looks up "1.0.0".
    if (!latest)
        query.bind(1, std::string(version.starts_with('v') ? version.substr(1) : version));
    if (!query.executeStep())
        return std::nullopt;
    return record(query);
}

nlohmann::json VersionStore::page(SQLite::Database& connection, const VersionPageQuery& request) const {
    // Only fixed text goes into the SQL; the keyword and the numbers are bound.
    std::string where = " WHERE 1";
    // Combined with a keyword, this gives the latest version if it matches and nothing if it
    // doesn't; it does not look for the newest match.
    if (request.latestOnly)
        where += " AND id = (SELECT id FROM app_versions ORDER BY created_at DESC, id DESC LIMIT 1)";
    if (request.keyword)
        where += " AND (version LIKE ?1 ESCAPE '\\' OR notice_summary LIKE ?1 ESCAPE '\\')";
    // The id breaks ties between equal times, so rows keep a fixed order and don't repeat or
    // vanish between pages.
    const auto order =
        fmt::format(" ORDER BY {} {}, id {}", request.byUpdateTime ? "updated_at" : "created_at",
                    request.descending ? "DESC" : "ASC", request.descending ? "DESC" : "ASC");
    // Counting uses the same conditions as the row query but no limit, so the total covers all
    // pages.
    SQLite::Statement count(connection, "SELECT COUNT(*) FROM app_versions" + where);
    if (request.keyword)
        count.bind(1, likePattern(*request.keyword));
    count.executeStep();
    const auto total = count.getColumn(0).getInt64();

    // The parameters are numbered, so 2 and 3 keep their places when there is no keyword and ?1
    // doesn't occur.
    SQLite::Statement rows(connection, fmt::format("SELECT {} FROM app_versions{}{} LIMIT ?2 OFFSET ?3",
                                                   kColumns, where, order));
    if (request.keyword)
        rows.bind(1, likePattern(*request.keyword));
    rows.bind(2, request.size);
    // Pages count from 1: page 3 of size 10 skips 20 rows.
    rows.bind(3, (request.page - 1) * request.size);
    auto records = nlohmann::json::array();
    while (rows.executeStep())
        records.push_back(record(rows));
    // The page count rounds up: 25 rows of size 10 give (25 + 9) / 10 = 3, and no rows give 0. The
    // size must be at least 1, or this divides by zero.
    return nlohmann::json{
        {"total", total},
        {"pages", (total + request.size - 1) / request.size},
        {"size", request.size},
        {"current", request.page},
        {"records", std::move(records)},
    };
}

// A new version takes its creation time as its update time as well.
void VersionStore::insert(SQLite::Database& connection, const NewVersion& version) const {
    SQLite::Statement insert(connection, "INSERT INTO app_versions (version, notice_summary, notice,"
                                         " created_at, updated_at) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, version.version);
    insert.bind(2, version.noticeSummary);
    insert.bind(3, version.notice);
    insert.bind(4, version.createdAt);
    insert.bind(5, version.createdAt);
    insert.exec();
}

} // namespace lumivale::server
