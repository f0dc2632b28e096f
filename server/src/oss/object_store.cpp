/*
 * Keeps object files in step with their database rows. A commit inserts the row, moves the staged
 * file beside its target under a pending name, and gives it the final name once the transaction is
 * through; removal deletes the row first and the file after. The rows thus decide whether an
 * object exists, and sweep brings the files in line with them. Constructing the store empties the
 * staging folder, so it must happen before any upload stages a file.
 */
#include "oss/object_store.h"

#include "util/clock.h"

#include <SQLiteCpp/Statement.h>

namespace lumivale::server {

namespace {

// '~' never appears in a key, so no key's file ends with it.
constexpr std::string_view kPendingSuffix = "~pending";

std::filesystem::path pendingOf(const std::filesystem::path& target) {
    auto pending = target;
    pending += kPendingSuffix;
    return pending;
}

} // namespace

ObjectStore::ObjectStore(const std::filesystem::path& dataDir, Database& database,
                         std::uint64_t ownerQuotaBytes)
    : m_objectsDir(dataDir / "objects")
    , m_stagingDir(dataDir / "staging")
    , m_database(database)
    , m_ownerQuota(ownerQuotaBytes) {
    std::filesystem::create_directories(m_objectsDir);
    // Leftovers of uploads cut short by a crash; nothing refers to them.
    std::filesystem::remove_all(m_stagingDir);
    std::filesystem::create_directories(m_stagingDir);
}

ObjectStore::Committed ObjectStore::commit(StagedFile& staged, std::string_view key, std::int64_t ownerId,
                                           std::string_view contentType, const Alongside& alongside) {
    StoredObject object{std::string(key),         ownerId,       staged.size(),
                        std::string(contentType), staged.etag(), nowMillis()};
    const auto target = fileOf(key);
    const auto pending = pendingOf(target);
    std::filesystem::create_directories(target.parent_path());
    Outcome outcome = Outcome::Stored;
    try {
        outcome = m_database.transaction([&](SQLite::Database& connection) {
            // With a quota of 100 and 70 bytes held, an object of 30 just fits, while 31 makes 101
            // and is over.
            if (m_usage.besidesKey(connection, ownerId, object.key) + object.size > m_ownerQuota)
                return Outcome::OverQuota;
            // OR IGNORE skips the row on a conflict instead of throwing, and exec returns the
            // number of changed rows, so 0 is read as a taken key.
            SQLite::Statement insert(
                connection, "INSERT OR IGNORE INTO oss_objects (object_key, owner_id, size, content_type,"
                            " etag, created_at) VALUES (?, ?, ?, ?, ?, ?)");
            insert.bind(1, object.key);
            insert.bind(2, object.ownerId);
            insert.bind(3, static_cast<std::int64_t>(object.size));
            insert.bind(4, object.contentType);
            insert.bind(5, object.etag);
            insert.bind(6, object.createdAt);
            if (insert.exec() == 0)
                return Outcome::KeyTaken;
            if (alongside)
                alongside(connection);
            // This comes after the steps that may refuse or throw, so a refused upload leaves no
            // pending file.
            std::filesystem::rename(staged.path(), pending);
            staged.release();
            return Outcome::Stored;
        });
    } catch (...) {
        // The error_code overload keeps a failed removal from throwing in place of the original
        // error, which is passed on below.
        std::error_code ignored;
        std::filesystem::remove(pending, ignored);
        throw;
    }
    // If the process stops before this rename, the row is there but the file still has its pending
    // name; sweep then moves it into place.
    if (outcome == Outcome::Stored)
        std::filesystem::rename(pending, target);
    return {outcome, std::move(object)};
}

std::optional<StoredObject> ObjectStore::find(std::string_view key) {
    return m_database.withConnection([&](Connection& connection) -> std::optional<StoredObject> {
        auto query = connection.prepare("SELECT owner_id, size, content_type, etag, created_at"
                                        " FROM oss_objects WHERE object_key = ?");
        query->bind(1, std::string(key));
        if (!query->executeStep())
            return std::nullopt;
        return StoredObject{std::string(key),
                            query->getColumn(0).getInt64(),
                            static_cast<std::uint64_t>(query->getColumn(1).getInt64()),
                            query->getColumn(2).getString(),
                            query->getColumn(3).getString(),
                            query->getColumn(4).getInt64()};
    });
}

ObjectStore::Removal ObjectStore::remove(std::string_view key, std::int64_t ownerId) {
    const auto removal = m_database.transaction([&](SQLite::Database& connection) {
        SQLite::Statement owner(connection, "SELECT owner_id FROM oss_objects WHERE object_key = ?");
        owner.bind(1, std::string(key));
        if (!owner.executeStep())
            return Removal::Missing;
        if (owner.getColumn(0).getInt64() != ownerId)
            return Removal::NotOwner;
        SQLite::Statement erase(connection, "DELETE FROM oss_objects WHERE object_key = ?");
        erase.bind(1, std::string(key));
        erase.exec();
        return Removal::Removed;
    });
    // With the row gone, find no longer reports the object, so a file that cannot be deleted now
    // is left for sweep.
    if (removal == Removal::Removed) {
        std::error_code ignored;
        std::filesystem::remove(fileOf(key), ignored);
    }
    return removal;
}

void ObjectStore::sweep() {
    // Paths are collected first because the loop below renames and removes files, and changing a
    // directory during iteration leaves it unspecified what the iterator sees.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_objectsDir))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    for (const auto& file : files) {
        // generic_string joins with '/' on every platform, as keys do. A file "a/b.png~pending" is
        // cut to "a/b.png" to look up its row.
        auto key = std::filesystem::relative(file, m_objectsDir).generic_string();
        const bool pending = key.ends_with(kPendingSuffix);
        if (pending)
            key.resize(key.size() - kPendingSuffix.size());
        std::error_code ignored;
        // Without a row the file goes, pending or not. With a row, a pending file takes its final
        // name if that is still free and is deleted otherwise.
        if (!exists(key))
            std::filesystem::remove(file, ignored);
        else if (pending && !std::filesystem::exists(fileOf(key)))
            std::filesystem::rename(file, fileOf(key), ignored);
        else if (pending)
            std::filesystem::remove(file, ignored);
    }
}

} // namespace lumivale::server
