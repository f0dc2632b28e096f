#include "storage/migrations/migration_sql.h"

namespace lumivale::server::migrations {

// Times are milliseconds since the epoch. Flags are 0/1.
const std::string_view kInitialSchema = R"sql(
CREATE TABLE users (
    id INTEGER PRIMARY KEY,
    username TEXT NOT NULL UNIQUE COLLATE NOCASE,
    email TEXT UNIQUE COLLATE NOCASE,
    phone TEXT UNIQUE,
    nickname TEXT NOT NULL,
    avatar TEXT NOT NULL DEFAULT '',
    gender TEXT NOT NULL DEFAULT '保密' CHECK (gender IN ('男', '女', '保密')),
    slogan TEXT NOT NULL DEFAULT '',
    birthday TEXT CHECK (birthday IS NULL OR birthday GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    status INTEGER NOT NULL DEFAULT 1 CHECK (status IN (0, 1)),
    user_type INTEGER NOT NULL DEFAULT 0 CHECK (user_type IN (0, 1, 2, 3)),
    -- argon2id string; NULL for accounts that never sign in with a password (robots)
    password_hash TEXT,
    is_email_verified INTEGER NOT NULL DEFAULT 0 CHECK (is_email_verified IN (0, 1)),
    is_phone_verified INTEGER NOT NULL DEFAULT 0 CHECK (is_phone_verified IN (0, 1)),
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    last_login_at INTEGER
);

-- One row per direction, so each side can later keep its own settings for the other.
CREATE TABLE friendships (
    user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    friend_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, friend_id),
    CHECK (user_id <> friend_id)
) WITHOUT ROWID;
CREATE INDEX friendships_by_friend ON friendships (friend_id);

CREATE TABLE rooms (
    id INTEGER PRIMARY KEY,
    type INTEGER NOT NULL CHECK (type IN (1, 2, 3)),
    created_at INTEGER NOT NULL
);

-- The single room of a pair of users: a friend chat or a chat with a robot.
CREATE TABLE direct_rooms (
    room_id INTEGER PRIMARY KEY REFERENCES rooms (id) ON DELETE CASCADE,
    user_low INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    user_high INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    UNIQUE (user_low, user_high),
    CHECK (user_low < user_high)
);

CREATE TABLE group_rooms (
    room_id INTEGER PRIMARY KEY REFERENCES rooms (id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    avatar TEXT NOT NULL DEFAULT '',
    notice TEXT NOT NULL DEFAULT ''
);

CREATE TABLE room_members (
    room_id INTEGER NOT NULL REFERENCES rooms (id) ON DELETE CASCADE,
    user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    role INTEGER NOT NULL DEFAULT 3 CHECK (role IN (1, 2, 3)),
    joined_at INTEGER NOT NULL,
    PRIMARY KEY (room_id, user_id)
) WITHOUT ROWID;
CREATE INDEX room_members_by_user ON room_members (user_id);

-- AUTOINCREMENT: clients cache messages by id, so an id is never handed out twice.
CREATE TABLE messages (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    room_id INTEGER NOT NULL REFERENCES rooms (id) ON DELETE CASCADE,
    from_uid INTEGER NOT NULL REFERENCES users (id),
    type INTEGER NOT NULL,
    content TEXT NOT NULL DEFAULT '',
    body TEXT CHECK (body IS NULL OR json_valid(body)),
    send_time INTEGER NOT NULL
);
CREATE INDEX messages_by_room ON messages (room_id, id);

-- Data sets created once, such as the demo world.
CREATE TABLE applied_seeds (
    name TEXT PRIMARY KEY,
    applied_at INTEGER NOT NULL
) WITHOUT ROWID;
)sql";

} // namespace lumivale::server::migrations
