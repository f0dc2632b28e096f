/*
 * Each method prepares its own statements on the connection it is given, so a caller can group
 * several calls in one transaction. Sessions are rows of oss_uploads and their parts rows of
 * oss_upload_parts, tied by upload_id. The object itself holds no state, and the methods that drop
 * sessions by expiry or by key return the ids they removed.
 */
#include "oss/upload_store.h"

#include <SQLiteCpp/Statement.h>

namespace lumivale::server {

void UploadStore::open(SQLite::Database& connection, const Upload& upload) const {
    SQLite::Statement insert(connection, "INSERT INTO oss_uploads (upload_id, object_key, owner_id, max_size,"
                                         " expires_at, created_at) VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, upload.uploadId);
    insert.bind(2, upload.objectKey);
    insert.bind(3, upload.ownerId);
    // SQLite integers are signed 64-bit, so the unsigned limit is cast for storage.
    insert.bind(4, static_cast<std::int64_t>(upload.maxBytes));
    insert.bind(5, upload.expiresAt);
    insert.bind(6, upload.createdAt);
    insert.exec();
}

// The id must belong to this very key, so a token for one object cannot reach another object's
// session. With expires_at 1000 a session is live at 999 and dead at 1000, the same second from
// which dropExpired removes it.
bool UploadStore::isLive(SQLite::Database& connection, std::string_view uploadId,
                         const std::string& objectKey, std::int64_t now) const {
    SQLite::Statement query(connection, "SELECT 1 FROM oss_uploads WHERE upload_id = ? AND object_key = ?"
                                        " AND expires_at > ?");
    query.bind(1, std::string(uploadId));
    query.bind(2, objectKey);
    query.bind(3, now);
    return query.executeStep();
}

// The ids are read first because the delete leaves nothing to read them from. Both statements use
// the same now and should run in one transaction, so that the list matches the rows deleted.
std::vector<std::string> UploadStore::dropExpired(SQLite::Database& connection, std::int64_t now) const {
    std::vector<std::string> ids;
    SQLite::Statement query(connection, "SELECT upload_id FROM oss_uploads WHERE expires_at <= ?");
    query.bind(1, now);
    while (query.executeStep())
        ids.push_back(query.getColumn(0).getString());
    SQLite::Statement erase(connection, "DELETE FROM oss_uploads WHERE expires_at <= ?");
    erase.bind(1, now);
    erase.exec();
    return ids;
}

// Reads, then deletes, in the same way as dropExpired, but takes live and expired sessions alike,
// since only the key is compared.
std::vector<std::string> UploadStore::dropForKey(SQLite::Database& connection,
                                                 const std::string& objectKey) const {
    std::vector<std::string> ids;
    SQLite::Statement query(connection, "SELECT upload_id FROM oss_uploads WHERE object_key = ?");
    query.bind(1, objectKey);
    while (query.executeStep())
        ids.push_back(query.getColumn(0).getString());
    SQLite::Statement erase(connection, "DELETE FROM oss_uploads WHERE object_key = ?");
    erase.bind(1, objectKey);
    erase.exec();
    return ids;
}

// An unknown id matches no row and is not an error.
void UploadStore::drop(SQLite::Database& connection, std::string_view uploadId) const {
    SQLite::Statement erase(connection, "DELETE FROM oss_uploads WHERE upload_id = ?");
    erase.bind(1, std::string(uploadId));
    erase.exec();
}

// Leaves out the given part because a new upload of that number replaces the old one. With parts
// 1, 2 and 3 of 5, 5 and 2 MB, asking for part 3 gives 10 MB, to which the new size can be added.
// COALESCE turns the NULL sum of no rows into 0.
std::uint64_t UploadStore::bytesBesides(SQLite::Database& connection, std::string_view uploadId,
                                        int partNumber) const {
    SQLite::Statement others(connection, "SELECT COALESCE(SUM(size), 0) FROM oss_upload_parts"
                                         " WHERE upload_id = ? AND part_number <> ?");
    others.bind(1, std::string(uploadId));
    others.bind(2, partNumber);
    // An aggregate without GROUP BY yields exactly one row, so the result of the step needs no
    // check.
    others.executeStep();
    return static_cast<std::uint64_t>(others.getColumn(0).getInt64());
}

void UploadStore::putPart(SQLite::Database& connection, std::string_view uploadId, int partNumber,
                          const std::string& etag, std::uint64_t size) const {
    // REPLACE acts only on a uniqueness conflict, so overwriting a retried part depends on the
    // schema keeping upload_id and part_number unique together.
    SQLite::Statement record(connection, "INSERT OR REPLACE INTO oss_upload_parts (upload_id, part_number,"
                                         " etag, size) VALUES (?, ?, ?, ?)");
    record.bind(1, std::string(uploadId));
    record.bind(2, partNumber);
    record.bind(3, etag);
    record.bind(4, static_cast<std::int64_t>(size));
    record.exec();
}

std::vector<UploadStore::Part> UploadStore::parts(SQLite::Database& connection,
                                                  std::string_view uploadId) const {
    // There is no ORDER BY, so callers must not rely on the parts coming in number order.
    SQLite::Statement query(connection, "SELECT part_number, etag FROM oss_upload_parts WHERE upload_id = ?");
    query.bind(1, std::string(uploadId));
    std::vector<Part> rows;
    while (query.executeStep())
        rows.push_back({query.getColumn(0).getInt(), query.getColumn(1).getString()});
    return rows;
}

} // namespace lumivale::server
