/*
 * Reads and writes the `friend_applies` table, where a row with status 0 is pending and any other
 * status is a decision. Submitting creates or refreshes the pending row, and settling moves it out
 * of that state once. A read flag beside the status feeds the unread count: submitting clears it,
 * settling and marking set it.
 */
#include "contact/apply_store.h"

#include <SQLiteCpp/Statement.h>

namespace lumivale::server {

std::int64_t ApplyStore::submit(SQLite::Database& connection, std::int64_t from, std::int64_t to,
                                const std::string& msg, std::int64_t now) const {
    // The upsert needs a unique index on the pair that matches its conflict target. ?4 fills both
    // times, so a repeated application also renews `created_at` and moves back to the top of the
    // received list.
    SQLite::Statement upsert(connection, R"sql(
INSERT INTO friend_applies (user_id, target_id, msg, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?4)
ON CONFLICT (user_id, target_id) WHERE status = 0 DO UPDATE SET
    msg = excluded.msg, read_status = 0, created_at = excluded.created_at, updated_at = excluded.updated_at
RETURNING id)sql");
    upsert.bind(1, from);
    upsert.bind(2, to);
    upsert.bind(3, msg);
    upsert.bind(4, now);
    // One step runs the write and lands on the row from RETURNING. That gives the id for a
    // refreshed row as well, where the last insert id would not.
    upsert.executeStep();
    return upsert.getColumn(0).getInt64();
}

std::optional<FriendApplication> ApplyStore::find(SQLite::Database& connection, std::int64_t id) const {
    SQLite::Statement query(connection, "SELECT user_id, target_id, status FROM friend_applies WHERE id = ?");
    query.bind(1, id);
    if (!query.executeStep())
        return std::nullopt;
    return FriendApplication{.id = id,
                             .userId = query.getColumn(0).getInt64(),
                             .targetId = query.getColumn(1).getInt64(),
                             .status = static_cast<ChatApplyStatusType>(query.getColumn(2).getInt())};
}

std::optional<std::int64_t> ApplyStore::pending(SQLite::Database& connection, std::int64_t from,
                                                std::int64_t to) const {
    SQLite::Statement query(
        connection, "SELECT id FROM friend_applies WHERE user_id = ? AND target_id = ? AND status = 0");
    query.bind(1, from);
    query.bind(2, to);
    if (!query.executeStep())
        return std::nullopt;
    return query.getColumn(0).getInt64();
}

bool ApplyStore::settle(SQLite::Database& connection, std::int64_t id, ChatApplyStatusType status,
                        std::int64_t now) const {
    // Testing `status = 0` in the update itself makes check and change one step: a second decision
    // matches no row and answers false. Settling also sets the read flag, so a decided application
    // leaves its target's unread count.
    SQLite::Statement update(
        connection,
        "UPDATE friend_applies SET status = ?, read_status = 1, updated_at = ? WHERE id = ? AND status = 0");
    update.bind(1, static_cast<int>(status));
    update.bind(2, now);
    update.bind(3, id);
    return update.exec() > 0;
}

CountedPage ApplyStore::received(SQLite::Database& connection, std::int64_t targetId,
                                 PageNumber asked) const {
    SQLite::Statement total(connection, "SELECT COUNT(*) FROM friend_applies WHERE target_id = ?");
    total.bind(1, targetId);
    total.executeStep();
    // The id breaks ties between applications of the same millisecond, which keeps the order fixed
    // from one page to the next.
    SQLite::Statement rows(connection, R"sql(
SELECT a.id, a.user_id, u.nickname, u.avatar, a.msg, a.created_at, a.status
FROM friend_applies a JOIN users u ON u.id = a.user_id
WHERE a.target_id = ? ORDER BY a.created_at DESC, a.id DESC LIMIT ? OFFSET ?)sql");
    rows.bind(1, targetId);
    rows.bind(2, asked.size);
    rows.bind(3, asked.offset());
    CountedPage page;
    page.total = total.getColumn(0).getInt64();
    while (rows.executeStep())
        page.records.push_back(
            {{"applyId", rows.getColumn(0).getInt64()},
             {"userId", std::to_string(rows.getColumn(1).getInt64())},
             {"user",
              {{"nickName", rows.getColumn(2).getString()}, {"avatar", rows.getColumn(3).getString()}}},
             {"msg", rows.getColumn(4).getString()},
             {"createTime", rows.getColumn(5).getInt64()},
             {"status", rows.getColumn(6).getInt()}});
    return page;
}

void ApplyStore::markRead(SQLite::Database& connection, std::int64_t targetId,
                          const std::vector<std::int64_t>& ids) const {
    // Matching `target_id` too means that ids of applications sent to somebody else change
    // nothing. An empty list runs no update.
    SQLite::Statement update(connection,
                             "UPDATE friend_applies SET read_status = 1 WHERE id = ? AND target_id = ?");
    for (const auto id : ids) {
        update.bind(1, id);
        update.bind(2, targetId);
        update.exec();
        // The statement is reused, and SQLite refuses new bindings until it has been reset.
        update.reset();
    }
}

std::int64_t ApplyStore::unread(SQLite::Database& connection, std::int64_t targetId) const {
    SQLite::Statement query(connection,
                            "SELECT COUNT(*) FROM friend_applies WHERE target_id = ? AND read_status = 0");
    query.bind(1, targetId);
    query.executeStep();
    return query.getColumn(0).getInt64();
}

} // namespace lumivale::server
