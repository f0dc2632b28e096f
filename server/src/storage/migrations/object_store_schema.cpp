#include "storage/migrations/migration_sql.h"

namespace lumivale::server::migrations {

// Object files live in the data directory; these rows say whose they are and what they hold.
// Version-log times are milliseconds since the epoch.
const std::string_view kObjectStoreSchema = R"sql(
CREATE TABLE oss_objects (
    object_key TEXT PRIMARY KEY,
    owner_id INTEGER NOT NULL,
    size INTEGER NOT NULL CHECK (size >= 0),
    content_type TEXT NOT NULL,
    etag TEXT NOT NULL,
    created_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX oss_objects_by_owner ON oss_objects (owner_id);

CREATE TABLE oss_uploads (
    upload_id TEXT PRIMARY KEY,
    object_key TEXT NOT NULL,
    owner_id INTEGER NOT NULL,
    max_size INTEGER NOT NULL,
    -- seconds since the epoch, as the upload protocol states it
    expires_at INTEGER NOT NULL,
    created_at INTEGER NOT NULL
) WITHOUT ROWID;

CREATE TABLE oss_upload_parts (
    upload_id TEXT NOT NULL REFERENCES oss_uploads (upload_id) ON DELETE CASCADE,
    part_number INTEGER NOT NULL CHECK (part_number BETWEEN 1 AND 10000),
    etag TEXT NOT NULL,
    size INTEGER NOT NULL,
    PRIMARY KEY (upload_id, part_number)
) WITHOUT ROWID;

CREATE TABLE app_versions (
    id INTEGER PRIMARY KEY,
    version TEXT NOT NULL UNIQUE,
    notice_summary TEXT NOT NULL DEFAULT '',
    notice TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL
);
CREATE INDEX app_versions_by_time ON app_versions (created_at);
)sql";

} // namespace lumivale::server::migrations
