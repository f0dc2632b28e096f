#include "storage/migrations/migration_sql.h"

namespace lumivale::server::migrations {

// Tokens and codes are kept only as hashes: a copy of the database signs nobody in.
const std::string_view kAccountsSchema = R"sql(
-- One row per signed-in device. A signed-out row stays until it expires, so its token answers
-- "expired" (sign in again) rather than "unknown".
CREATE TABLE sessions (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    token_hash BLOB NOT NULL UNIQUE,
    user_agent TEXT NOT NULL,
    ip TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    expires_at INTEGER NOT NULL,
    revoked_at INTEGER
);
CREATE INDEX sessions_by_user ON sessions (user_id);

-- The latest code per address and purpose.
CREATE TABLE verification_codes (
    address TEXT NOT NULL,
    purpose TEXT NOT NULL,
    code_hash BLOB NOT NULL,
    salt BLOB NOT NULL,
    sent_at INTEGER NOT NULL,
    expires_at INTEGER NOT NULL,
    failed_attempts INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (address, purpose)
) WITHOUT ROWID;
CREATE INDEX verification_codes_by_address ON verification_codes (address, sent_at);

-- Failed password checks by subject ("account:…" or "address:…"), for throttling.
CREATE TABLE sign_in_failures (
    subject TEXT NOT NULL,
    failed_at INTEGER NOT NULL
);
CREATE INDEX sign_in_failures_by_subject ON sign_in_failures (subject, failed_at);
)sql";

} // namespace lumivale::server::migrations
