#pragma once

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <string>

namespace lumivale::server {

// What one owner holds on disk: stored objects and the parts of unfinished uploads. Every call runs
// on a connection the caller holds (inside its transaction, so a check and its write are one step).
class OwnerUsage {
public:
    // Besides the parts uploaded for `objectKey`, which the object about to be stored replaces.
    std::uint64_t besidesKey(SQLite::Database& connection, std::int64_t ownerId,
                             const std::string& objectKey) const;
    // Besides part `partNumber` of `uploadId`, which a new upload of that part replaces.
    std::uint64_t besidesPart(SQLite::Database& connection, std::int64_t ownerId, const std::string& uploadId,
                              int partNumber) const;

private:
    std::uint64_t bytes(SQLite::Database& connection, std::int64_t ownerId, const std::string& objectKey,
                        const std::string& uploadId, int partNumber) const;
};

} // namespace lumivale::server
