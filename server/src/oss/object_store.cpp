#include "oss/object_store.h"

#include "util/clock.h"

#include <SQLiteCpp/Statement.h>

namespace lumivale::server {

ObjectStore::ObjectStore(const std::filesystem::path& dataDir, Database& database)
    : m_objectsDir(dataDir / "objects")
    , m_stagingDir(dataDir / "staging")
    , m_database(database) {
    std::filesystem::create_directories(m_objectsDir);
    // Leftovers of uploads cut short by a crash; nothing refers to them.
    std::filesystem::remove_all(m_stagingDir);
    std::filesystem::create_directories(m_stagingDir);
}

std::optional<StoredObject> ObjectStore::commit(StagedFile& staged, std::string_view key,
                                                std::int64_t ownerId, std::string_view contentType,
                                                const Alongside& alongside) {
    StoredObject object{std::string(key),         ownerId,       staged.size(),
                        std::string(contentType), staged.etag(), nowMillis()};
    const auto target = fileOf(key);
    return m_database.transaction([&](SQLite::Database& connection) -> std::optional<StoredObject> {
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
            return std::nullopt;
        if (alongside)
            alongside(connection);
        // Inside the transaction: a failed move rolls the row back.
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::rename(staged.path(), target);
        staged.release();
        return object;
    });
}

std::optional<StoredObject> ObjectStore::find(std::string_view key) {
    return m_database.withConnection([&](SQLite::Database& connection) -> std::optional<StoredObject> {
        SQLite::Statement query(connection, "SELECT owner_id, size, content_type, etag, created_at"
                                            " FROM oss_objects WHERE object_key = ?");
        query.bind(1, std::string(key));
        if (!query.executeStep())
            return std::nullopt;
        return StoredObject{std::string(key),
                            query.getColumn(0).getInt64(),
                            static_cast<std::uint64_t>(query.getColumn(1).getInt64()),
                            query.getColumn(2).getString(),
                            query.getColumn(3).getString(),
                            query.getColumn(4).getInt64()};
    });
}

ObjectStore::Removal ObjectStore::remove(std::string_view key, std::int64_t ownerId) {
    return m_database.transaction([&](SQLite::Database& connection) {
        SQLite::Statement owner(connection, "SELECT owner_id FROM oss_objects WHERE object_key = ?");
        owner.bind(1, std::string(key));
        if (!owner.executeStep())
            return Removal::Missing;
        if (owner.getColumn(0).getInt64() != ownerId)
            return Removal::NotOwner;
        SQLite::Statement erase(connection, "DELETE FROM oss_objects WHERE object_key = ?");
        erase.bind(1, std::string(key));
        erase.exec();
        std::filesystem::remove(fileOf(key));
        return Removal::Removed;
    });
}

} // namespace lumivale::server
