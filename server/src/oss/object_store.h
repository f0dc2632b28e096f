#pragma once

#include "oss/owner_usage.h"
#include "oss/staged_file.h"
#include "storage/database.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumivale::server {

struct StoredObject {
    std::string key;
    std::int64_t ownerId = 0;
    std::uint64_t size = 0;
    std::string contentType;
    std::string etag;
    std::int64_t createdAt = 0;
};

// Object files under `<data dir>/objects/<key>`, their owner, size and type in SQLite. Keys are
// checked by the callers (isSafeObjectKey) before they reach the store.
class ObjectStore {
public:
    enum class Removal { Removed, Missing, NotOwner };
    enum class Outcome { Stored, KeyTaken, OverQuota };
    struct Committed {
        Outcome outcome = Outcome::Stored;
        StoredObject object;
    };

    // `ownerQuotaBytes` bounds what one owner holds, objects and unfinished uploads together.
    ObjectStore(const std::filesystem::path& dataDir, Database& database, std::uint64_t ownerQuotaBytes);

    // Where new objects and upload parts are written before they are complete.
    const std::filesystem::path& stagingDir() const { return m_stagingDir; }

    // Changes made in the same transaction as the new object's row.
    using Alongside = std::function<void(SQLite::Database&)>;

    // Moves a finished staged file under `key`, unless the key is taken or the owner would pass the
    // quota (parts uploaded for the same key do not count: the object replaces them).
    Committed commit(StagedFile& staged, std::string_view key, std::int64_t ownerId,
                     std::string_view contentType, const Alongside& alongside = {});
    std::optional<StoredObject> find(std::string_view key);
    bool exists(std::string_view key) { return find(key).has_value(); }
    Removal remove(std::string_view key, std::int64_t ownerId);

    // Files change only around a committed row: a new object waits beside its place until its row is
    // committed, a removed one goes after. Run at start, once the schema is in place: finishes the
    // moves a crash interrupted and removes files no row names.
    void sweep();

    std::filesystem::path fileOf(std::string_view key) const { return m_objectsDir / std::string(key); }

private:
    std::filesystem::path m_objectsDir;
    std::filesystem::path m_stagingDir;
    Database& m_database;
    std::uint64_t m_ownerQuota = 0;
    OwnerUsage m_usage;
};

} // namespace lumivale::server
