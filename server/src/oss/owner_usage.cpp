/*
 * Adds up in one SQL query the bytes of an owner's objects and upload parts, leaving out what the
 * coming write replaces; both public methods run the same query with different exclusions.
 */
#include "oss/owner_usage.h"

#include <SQLiteCpp/Statement.h>

namespace lumivale::server {

std::uint64_t OwnerUsage::besidesKey(SQLite::Database& connection, std::int64_t ownerId,
                                     const std::string& objectKey) const {
    // Part numbers start at 1, so part 0 leaves the part exclusion without effect and only the key
    // exclusion applies.
    return bytes(connection, ownerId, objectKey, {}, 0);
}

std::uint64_t OwnerUsage::besidesPart(SQLite::Database& connection, std::int64_t ownerId,
                                      const std::string& uploadId, int partNumber) const {
    return bytes(connection, ownerId, {}, uploadId, partNumber);
}

std::uint64_t OwnerUsage::bytes(SQLite::Database& connection, std::int64_t ownerId,
                                const std::string& objectKey, const std::string& uploadId,
                                int partNumber) const {
    // SUM over no rows is NULL, which would make the whole addition NULL; COALESCE turns it into 0
    // for an owner without objects or parts.
    SQLite::Statement query(connection,
                            "SELECT (SELECT COALESCE(SUM(size), 0) FROM oss_objects WHERE owner_id = ?1)"
                            " + (SELECT COALESCE(SUM(p.size), 0) FROM oss_upload_parts p"
                            " JOIN oss_uploads u ON u.upload_id = p.upload_id"
                            " WHERE u.owner_id = ?1 AND u.object_key <> ?2"
                            " AND NOT (p.upload_id = ?3 AND p.part_number = ?4))");
    query.bind(1, ownerId);
    query.bind(2, objectKey);
    query.bind(3, uploadId);
    query.bind(4, partNumber);
    query.executeStep();
    return static_cast<std::uint64_t>(query.getColumn(0).getInt64());
}

} // namespace lumivale::server
