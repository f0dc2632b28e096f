#include "storage/migrations/migration_sql.h"

namespace lumivale::server::migrations {

// Friend applications. At most one pending application per direction: applying again refreshes it.
const std::string_view kSocialSchema = R"sql(
CREATE TABLE friend_applies (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    target_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    msg TEXT NOT NULL,
    -- 0 pending, 1 accepted, 2 rejected
    status INTEGER NOT NULL DEFAULT 0 CHECK (status IN (0, 1, 2)),
    read_status INTEGER NOT NULL DEFAULT 0 CHECK (read_status IN (0, 1)),
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    CHECK (user_id <> target_id)
);
CREATE UNIQUE INDEX friend_applies_pending ON friend_applies (user_id, target_id) WHERE status = 0;
CREATE INDEX friend_applies_by_target ON friend_applies (target_id, created_at);
)sql";

} // namespace lumivale::server::migrations
