#include "storage/migrations/migration_sql.h"

namespace lumivale::server::migrations {

// Conversations, message state and reactions. Counters change only through single UPDATE statements,
// so concurrent sends and reads never lose a count.
const std::string_view kChatSchema = R"sql(
ALTER TABLE rooms ADD COLUMN hot_flag INTEGER NOT NULL DEFAULT 0 CHECK (hot_flag IN (0, 1));

ALTER TABLE group_rooms ADD COLUMN mute_flag INTEGER NOT NULL DEFAULT 0 CHECK (mute_flag IN (0, 1));
ALTER TABLE group_rooms ADD COLUMN addfriend_flag INTEGER NOT NULL DEFAULT 0 CHECK (addfriend_flag IN (0, 1));
ALTER TABLE group_rooms ADD COLUMN invite_permission INTEGER NOT NULL DEFAULT 0
    CHECK (invite_permission IN (0, 1, 2));

-- 0 normal, 1 recalled by its sender, 2 deleted by `deleted_by`.
ALTER TABLE messages ADD COLUMN status INTEGER NOT NULL DEFAULT 0 CHECK (status IN (0, 1, 2));
ALTER TABLE messages ADD COLUMN deleted_by INTEGER REFERENCES users (id);
-- The sender's temporary id: a repeated send with it finds the stored message.
ALTER TABLE messages ADD COLUMN client_id TEXT;
CREATE UNIQUE INDEX messages_by_client_id ON messages (from_uid, client_id) WHERE client_id IS NOT NULL;

-- One conversation per user and room; it outlives membership (then `selfExist` is 0).
CREATE TABLE contacts (
    user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    room_id INTEGER NOT NULL REFERENCES rooms (id) ON DELETE CASCADE,
    unread_count INTEGER NOT NULL DEFAULT 0 CHECK (unread_count >= 0),
    pin_time INTEGER NOT NULL DEFAULT 0,
    shield_status INTEGER NOT NULL DEFAULT 0 CHECK (shield_status IN (0, 1)),
    notice_status INTEGER NOT NULL DEFAULT 0 CHECK (notice_status IN (0, 1)),
    hidden INTEGER NOT NULL DEFAULT 0 CHECK (hidden IN (0, 1)),
    active_time INTEGER NOT NULL,
    last_msg_id INTEGER,
    PRIMARY KEY (user_id, room_id)
) WITHOUT ROWID;
CREATE INDEX contacts_by_room ON contacts (room_id);

INSERT INTO contacts (user_id, room_id, active_time, last_msg_id)
SELECT m.user_id, m.room_id,
       COALESCE((SELECT MAX(send_time) FROM messages WHERE room_id = m.room_id), m.joined_at),
       (SELECT MAX(id) FROM messages WHERE room_id = m.room_id)
FROM room_members m;

CREATE TABLE message_reactions (
    message_id INTEGER NOT NULL REFERENCES messages (id) ON DELETE CASCADE,
    emoji_type TEXT NOT NULL,
    user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (message_id, emoji_type, user_id)
) WITHOUT ROWID;
)sql";

} // namespace lumivale::server::migrations
