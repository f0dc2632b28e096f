/*
 * Reads and changes conversations, which are contacts rows holding one user's view of a room:
 * unread count, pin, mute state, visibility and last message. One wide select feeds contactRecord,
 * which turns a row into the JSON used for both a single conversation and a page of them. Hiding
 * keeps the row, and restoreContact or the next noteMessage brings it back. The access, member and
 * friendship queries answer who may act in a room and leave the decision to the caller.
 */
#include "chat/chat_store.h"

#include "chat/message_view.h"

#include <SQLiteCpp/Statement.h>
#include <fmt/format.h>

#include <charconv>

namespace lumivale::server {

namespace {

// One conversation row with everything its record shows. `c` is the viewer's contact.
constexpr std::string_view kContactSelect = R"sql(
SELECT c.room_id, r.type, c.unread_count, c.pin_time, c.shield_status, c.notice_status, c.active_time,
       c.last_msg_id, r.hot_flag,
       g.name, g.avatar, g.notice, g.mute_flag, g.addfriend_flag, g.invite_permission,
       o.id, o.nickname, o.avatar, rm.role,
       EXISTS (SELECT 1 FROM friendships f WHERE f.user_id = c.user_id AND f.friend_id = o.id),
       m.id, m.from_uid, s.nickname, m.type, m.content, m.body, m.status, m.deleted_by, dl.nickname, c.user_id
FROM contacts c
JOIN rooms r ON r.id = c.room_id
LEFT JOIN group_rooms g ON g.room_id = c.room_id
LEFT JOIN direct_rooms d ON d.room_id = c.room_id
LEFT JOIN users o ON o.id = CASE WHEN d.user_low = c.user_id THEN d.user_high ELSE d.user_low END
LEFT JOIN room_members rm ON rm.room_id = c.room_id AND rm.user_id = c.user_id
LEFT JOIN messages m ON m.id = c.last_msg_id
LEFT JOIN users s ON s.id = m.from_uid
LEFT JOIN users dl ON dl.id = m.deleted_by
)sql";

// Columns from the LEFT JOINs are NULL when the joined row does not exist; they become empty
// strings.
std::string text(SQLite::Statement& row, int column) {
    return row.getColumn(column).isNull() ? std::string() : row.getColumn(column).getString();
}

// Reads columns by position, so a column added to or moved in kContactSelect shifts the numbers
// here. The statement must already stand on a row.
nlohmann::json contactRecord(SQLite::Statement& row) {
    const auto type = static_cast<RoomType>(row.getColumn(1).getInt());
    const std::int64_t viewer = row.getColumn(29).getInt64();
    // The role comes from the viewer's room_members row, so NULL means the viewer is not in the
    // room.
    const bool member = !row.getColumn(18).isNull();
    nlohmann::json record{
        {"roomId", row.getColumn(0).getInt64()},
        {"type", static_cast<int>(type)},
        {"unreadCount", row.getColumn(2).getInt()},
        {"pinTime", row.getColumn(3).getInt64()},
        {"shieldStatus", row.getColumn(4).getInt()},
        {"noticeStatus", row.getColumn(5).getInt()},
        {"activeTime", row.getColumn(6).getInt64()},
        {"hotFlag", row.getColumn(8).getInt()},
        {"text", ""},
    };
    // The key is left out, not set to null, when the conversation has no message.
    if (!row.getColumn(7).isNull())
        record["lastMsgId"] = row.getColumn(7).getInt64();
    if (type == RoomType::GROUP) {
        record["name"] = text(row, 9);
        record["avatar"] = text(row, 10);
        record["selfExist"] = member ? 1 : 0;
        record["roomGroup"] = {
            {"muteFlag", row.getColumn(12).getInt()},
            {"addfriendFlag", row.getColumn(13).getInt()},
            {"detail", {{"invitePermission", row.getColumn(14).getInt()}, {"notice", text(row, 11)}}}};
        if (member)
            record["member"] = {{"role", row.getColumn(18).getInt()}};
    } else {
        record["name"] = text(row, 16);
        record["avatar"] = text(row, 17);
        record["targetUid"] = std::to_string(row.getColumn(15).getInt64());
        // A SELF room asks for the viewer's friendship row towards the other user; other rooms in
        // this branch ask for membership.
        const bool allowed = type == RoomType::SELF ? row.getColumn(19).getInt() != 0 : member;
        record["selfExist"] = allowed ? 1 : 0;
    }
    // Tests the joined message and not last_msg_id, so an id whose message row is gone leaves the
    // text empty.
    if (!row.getColumn(20).isNull()) {
        StoredMessage last;
        last.id = row.getColumn(20).getInt64();
        last.fromUid = row.getColumn(21).getInt64();
        last.fromNick = text(row, 22);
        last.type = row.getColumn(23).getInt();
        last.content = text(row, 24);
        // With exceptions turned off, a body that is not valid JSON becomes a discarded value and
        // does not fail the whole page.
        if (!row.getColumn(25).isNull())
            last.body = nlohmann::json::parse(row.getColumn(25).getString(), nullptr, false);
        last.state = static_cast<MessageState>(row.getColumn(26).getInt());
        last.deletedBy = row.getColumn(27).isNull() ? 0 : row.getColumn(27).getInt64();
        last.deleterNick = text(row, 28);
        auto preview = messagePreview(last, viewer);
        // In a group, "hello" from Mia reads "Mia: hello". Messages in another state keep the bare
        // preview.
        if (type == RoomType::GROUP && last.state == MessageState::NORMAL)
            preview = last.fromNick + ": " + preview;
        record["text"] = std::move(preview);
    }
    return record;
}

// "pinTime_activeTime_roomId" of the last record of a page.
struct ContactCursor {
    std::int64_t pin = 0, active = 0, room = 0;
};

// "0_1700_42" gives pin 0, active 1700 and room 42. "0_1700" fails at the missing separator,
// "0_1700_42x" at the final end check, and a number too large for 64 bits in from_chars.
std::optional<ContactCursor> parseCursor(const std::string& cursor) {
    ContactCursor parsed;
    // Same order as the cursor text that contactPage writes.
    std::int64_t* parts[] = {&parsed.pin, &parsed.active, &parsed.room};
    const char* at = cursor.data();
    const char* end = cursor.data() + cursor.size();
    for (std::size_t i = 0; i < 3; ++i) {
        const auto [next, error] = std::from_chars(at, end, *parts[i]);
        if (error != std::errc())
            return std::nullopt;
        at = next;
        if (i < 2) {
            if (at == end || *at != '_')
                return std::nullopt;
            ++at;
        }
    }
    if (at != end)
        return std::nullopt;
    return parsed;
}

// The numbered placeholders let one binding of the user serve every use of ?2. With user_low 3 and
// user_high 8, user 3 gets 8 as the other side, and a user outside the pair gets 0. For a room
// without a direct_rooms row the other side is 0 and the friendship test is false.
const std::string kAccessSelect = R"sql(
SELECT r.type, rm.role, COALESCE(g.mute_flag, 0),
       CASE WHEN d.user_low = ?2 THEN d.user_high WHEN d.user_high = ?2 THEN d.user_low ELSE 0 END,
       EXISTS (SELECT 1 FROM friendships f WHERE f.user_id = ?2
               AND f.friend_id = CASE WHEN d.user_low = ?2 THEN d.user_high ELSE d.user_low END),
       EXISTS (SELECT 1 FROM contacts c WHERE c.user_id = ?2 AND c.room_id = r.id)
FROM rooms r
LEFT JOIN room_members rm ON rm.room_id = r.id AND rm.user_id = ?2
LEFT JOIN group_rooms g ON g.room_id = r.id
LEFT JOIN direct_rooms d ON d.room_id = r.id
WHERE r.id = ?1)sql";

const std::string kMemberSelect = "SELECT user_id FROM room_members WHERE room_id = ? ORDER BY user_id";

} // namespace

// Answers nothing only when the room does not exist. A user who is not a member still gets a
// result, with the role left at its default.
std::optional<RoomAccess> ChatStore::access(Connection& connection, std::int64_t roomId,
                                            std::int64_t userId) const {
    auto query = connection.prepare(kAccessSelect);
    query->bind(1, roomId);
    query->bind(2, userId);
    if (!query->executeStep())
        return std::nullopt;
    RoomAccess access;
    access.type = static_cast<RoomType>(query->getColumn(0).getInt());
    if (!query->getColumn(1).isNull())
        access.role = static_cast<ChatRoomRoleEnum>(query->getColumn(1).getInt());
    access.muted = query->getColumn(2).getInt() != 0;
    access.otherUser = query->getColumn(3).getInt64();
    access.friends = query->getColumn(4).getInt() != 0;
    access.hasContact = query->getColumn(5).getInt() != 0;
    return access;
}

std::vector<std::int64_t> ChatStore::memberIds(Connection& connection, std::int64_t roomId) const {
    auto query = connection.prepare(kMemberSelect);
    query->bind(1, roomId);
    std::vector<std::int64_t> ids;
    while (query->executeStep())
        ids.push_back(query->getColumn(0).getInt64());
    return ids;
}

std::optional<std::int64_t> ChatStore::directRoom(SQLite::Database& connection, std::int64_t a,
                                                  std::int64_t b) const {
    SQLite::Statement query(connection,
                            "SELECT room_id FROM direct_rooms WHERE user_low = ? AND user_high = ?");
    // A pair is stored once with the smaller id first, so 9 and 4 find the same room in either
    // order.
    query.bind(1, std::min(a, b));
    query.bind(2, std::max(a, b));
    if (!query.executeStep())
        return std::nullopt;
    return query.getColumn(0).getInt64();
}

// Checks one direction only: the row that userId holds for friendId.
bool ChatStore::areFriends(SQLite::Database& connection, std::int64_t userId, std::int64_t friendId) const {
    SQLite::Statement query(connection, "SELECT 1 FROM friendships WHERE user_id = ? AND friend_id = ?");
    query.bind(1, userId);
    query.bind(2, friendId);
    return query.executeStep();
}

std::optional<nlohmann::json> ChatStore::contact(SQLite::Database& connection, std::int64_t userId,
                                                 std::int64_t roomId, bool includeHidden) const {
    SQLite::Statement query(
        connection,
        fmt::format("{} WHERE c.user_id = ? AND c.room_id = ? AND (c.hidden = 0 OR ?)", kContactSelect));
    query.bind(1, userId);
    query.bind(2, roomId);
    // Binding 1 makes the OR true for every row, so hidden conversations are found as well.
    query.bind(3, includeHidden ? 1 : 0);
    if (!query.executeStep())
        return std::nullopt;
    return contactRecord(query);
}

ChatStore::ContactPage ChatStore::contactPage(SQLite::Database& connection, std::int64_t userId, int pageSize,
                                              const std::string& cursor, std::optional<RoomType> type) const {
    // A malformed cursor is treated like an empty one, and the listing starts from the first page.
    const auto after = cursor.empty() ? std::nullopt : parseCursor(cursor);
    // Row values compare left to right; negating the descending keys keeps one direction.
    SQLite::Statement query(
        connection,
        fmt::format("{} WHERE c.user_id = ?1 AND c.hidden = 0 AND (?2 IS NULL OR r.type = ?2)"
                    " AND (?3 IS NULL OR (-c.pin_time, -c.active_time, c.room_id) > (-?3, -?4, ?5))"
                    " ORDER BY c.pin_time DESC, c.active_time DESC, c.room_id ASC LIMIT ?6",
                    kContactSelect));
    query.bind(1, userId);
    // SQLite reads an unbound parameter as NULL, which switches off the type filter, and the
    // cursor filter below in the same way.
    if (type)
        query.bind(2, static_cast<int>(*type));
    // After cursor 0_1700_42, room 43 with the same pin and active time follows, since only the
    // room id differs and is larger. Room 7 with active time 1600 follows too, because -1600 is
    // greater than -1700.
    if (after) {
        query.bind(3, after->pin);
        query.bind(4, after->active);
        query.bind(5, after->room);
    }
    // One row more than asked for shows whether another page exists. For a page size of 20, the
    // 21st row clears isLast and is not added to the list.
    query.bind(6, pageSize + 1);
    ContactPage page;
    int count = 0;
    while (query.executeStep()) {
        if (++count > pageSize) {
            page.isLast = false;
            break;
        }
        page.list.push_back(contactRecord(query));
    }
    // The cursor names the last record handed out, not the extra row, which therefore opens the
    // next page. back() needs a record in the list, so pageSize must be at least 1.
    if (!page.isLast) {
        const auto& last = page.list.back();
        page.cursor = fmt::format("{}_{}_{}", last["pinTime"].get<std::int64_t>(),
                                  last["activeTime"].get<std::int64_t>(), last["roomId"].get<std::int64_t>());
    }
    return page;
}

void ChatStore::restoreContact(SQLite::Database& connection, std::int64_t userId, std::int64_t roomId,
                               std::int64_t now) const {
    // A new row points at the room's newest message, or NULL if there is none. An existing row is
    // only made visible and its active_time never moves backwards; unread count, pin and last
    // message stay as they were.
    SQLite::Statement upsert(connection, R"sql(
INSERT INTO contacts (user_id, room_id, active_time, last_msg_id)
VALUES (?1, ?2, ?3, (SELECT MAX(id) FROM messages WHERE room_id = ?2))
ON CONFLICT (user_id, room_id) DO UPDATE SET hidden = 0, active_time = MAX(active_time, excluded.active_time)
)sql");
    upsert.bind(1, userId);
    upsert.bind(2, roomId);
    upsert.bind(3, now);
    upsert.exec();
}

// The hidden = 0 condition makes a second hide answer false. The pin and shield settings survive
// in the row.
bool ChatStore::hideContact(SQLite::Database& connection, std::int64_t userId, std::int64_t roomId) const {
    SQLite::Statement update(
        connection,
        "UPDATE contacts SET hidden = 1, unread_count = 0 WHERE user_id = ? AND room_id = ? AND hidden = 0");
    update.bind(1, userId);
    update.bind(2, roomId);
    return update.exec() > 0;
}

// pin_time is both flag and sort key: 0 means not pinned, and the latest pin sorts first. The
// answer 0 therefore means unpinned, while nullopt means there is no visible conversation.
std::optional<std::int64_t> ChatStore::setPin(SQLite::Database& connection, std::int64_t userId,
                                              std::int64_t roomId, bool pinned, std::int64_t now) const {
    SQLite::Statement update(
        connection, "UPDATE contacts SET pin_time = ? WHERE user_id = ? AND room_id = ? AND hidden = 0");
    update.bind(1, pinned ? now : 0);
    update.bind(2, userId);
    update.bind(3, roomId);
    if (update.exec() == 0)
        return std::nullopt;
    return pinned ? now : 0;
}

bool ChatStore::setShield(SQLite::Database& connection, std::int64_t userId, std::int64_t roomId,
                          bool on) const {
    SQLite::Statement update(
        connection, "UPDATE contacts SET shield_status = ? WHERE user_id = ? AND room_id = ? AND hidden = 0");
    update.bind(1, on ? 1 : 0);
    update.bind(2, userId);
    update.bind(3, roomId);
    // SQLite counts matched rows even if the value stays the same, so setting the current state
    // again still answers true.
    return update.exec() > 0;
}

// Applies to hidden conversations too. True means that the row exists, not that anything was
// unread.
bool ChatStore::markRead(SQLite::Database& connection, std::int64_t userId, std::int64_t roomId) const {
    SQLite::Statement update(connection,
                             "UPDATE contacts SET unread_count = 0 WHERE user_id = ? AND room_id = ?");
    update.bind(1, userId);
    update.bind(2, roomId);
    return update.exec() > 0;
}

// Writes a contacts row for every room member, creating those that don't exist and making hidden
// ones visible. A member with 4 unread goes to 5, while the sender's excluded value is 0 and
// leaves their count as it is. MAX keeps active_time and last_msg_id from going back if messages
// are noted out of order. COALESCE is needed because SQLite's two-argument MAX answers NULL when
// either side is NULL.
void ChatStore::noteMessage(Connection& connection, std::int64_t roomId, std::int64_t senderId,
                            std::int64_t messageId, std::int64_t sendTime) const {
    // One statement: the increment happens in SQLite, never read and written back here.
    auto upsert = connection.prepare(R"sql(
INSERT INTO contacts (user_id, room_id, unread_count, active_time, last_msg_id)
SELECT user_id, room_id, CASE WHEN user_id = ?2 THEN 0 ELSE 1 END, ?4, ?3
FROM room_members WHERE room_id = ?1
ON CONFLICT (user_id, room_id) DO UPDATE SET
    unread_count = unread_count + excluded.unread_count,
    active_time = MAX(active_time, excluded.active_time),
    last_msg_id = MAX(COALESCE(last_msg_id, 0), excluded.last_msg_id),
    hidden = 0
)sql");
    upsert->bind(1, roomId);
    upsert->bind(2, senderId);
    upsert->bind(3, messageId);
    upsert->bind(4, sendTime);
    upsert->exec();
}

} // namespace lumivale::server
