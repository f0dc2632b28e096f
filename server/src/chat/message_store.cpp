/*
 * Runs the SQL for messages, their reactions and the ownership of uploaded objects on a connection
 * passed in by the caller. Reads of whole messages share kMessageSelect, and readMessage turns a
 * row into a StoredMessage by column position. recall and remove move a message from status 0 to 1
 * or 2 but keep its row, so lookups, pages and counts still include it. No transaction is opened
 * or committed here.
 */
#include "chat/message_store.h"

#include "model/reaction_type.h"

#include <SQLiteCpp/Statement.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

namespace lumivale::server {

namespace {

// readMessage reads these columns by number, so a change in their order must be made in both
// places. The sender is an inner join, so a message whose from_uid has no users row is not
// returned; the deleter is a left join, because deleted_by may be NULL.
constexpr std::string_view kMessageSelect = R"sql(
SELECT m.id, m.room_id, m.from_uid, u.nickname, u.avatar, u.gender, m.type, m.content, m.body, m.send_time,
       m.status, m.deleted_by, dl.nickname, m.client_id
FROM messages m JOIN users u ON u.id = m.from_uid LEFT JOIN users dl ON dl.id = m.deleted_by
)sql";

StoredMessage readMessage(SQLite::Statement& row) {
    StoredMessage message;
    message.id = row.getColumn(0).getInt64();
    message.roomId = row.getColumn(1).getInt64();
    message.fromUid = row.getColumn(2).getInt64();
    message.fromNick = row.getColumn(3).getString();
    message.fromAvatar = row.getColumn(4).getString();
    message.fromGender = row.getColumn(5).getString();
    message.type = row.getColumn(6).getInt();
    message.content = row.getColumn(7).getString();
    // Parsing runs with exceptions off, so text that is not valid JSON gives a discarded value and
    // does not make the read throw.
    if (!row.getColumn(8).isNull())
        message.body = nlohmann::json::parse(row.getColumn(8).getString(), nullptr, false);
    message.sendTime = row.getColumn(9).getInt64();
    message.state = static_cast<MessageState>(row.getColumn(10).getInt());
    if (!row.getColumn(11).isNull())
        message.deletedBy = row.getColumn(11).getInt64();
    if (!row.getColumn(12).isNull())
        message.deleterNick = row.getColumn(12).getString();
    if (!row.getColumn(13).isNull())
        message.clientId = row.getColumn(13).getString();
    return message;
}

} // namespace

std::int64_t MessageStore::insert(Connection& connection, const NewMessage& message) const {
    auto insert =
        connection.prepare("INSERT INTO messages (room_id, from_uid, type, content, body, send_time, "
                           "client_id) VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert->bind(1, message.roomId);
    insert->bind(2, message.fromUid);
    insert->bind(3, message.type);
    insert->bind(4, message.content);
    // dump() of a JSON null would store the text "null"; an unbound parameter is NULL in SQLite,
    // which is what readMessage tests for.
    if (!message.body.is_null())
        insert->bind(5, message.body.dump());
    insert->bind(6, message.sendTime);
    if (message.clientId)
        insert->bind(7, *message.clientId);
    insert->exec();
    // This is the row id of the last insert on this connection, so no other insert may come
    // between exec and this call.
    return connection.getLastInsertRowid();
}

std::optional<StoredMessage> MessageStore::find(Connection& connection, std::int64_t id) const {
    static const auto sql = fmt::format("{} WHERE m.id = ?", kMessageSelect);
    auto query = connection.prepare(sql);
    query->bind(1, id);
    if (!query->executeStep())
        return std::nullopt;
    return readMessage(*query);
}

// The sender is part of the lookup, so equal client ids from two users do not find each other's
// messages.
std::optional<StoredMessage> MessageStore::findByClientId(Connection& connection, std::int64_t fromUid,
                                                          const std::string& clientId) const {
    static const auto sql = fmt::format("{} WHERE m.from_uid = ? AND m.client_id = ?", kMessageSelect);
    auto query = connection.prepare(sql);
    query->bind(1, fromUid);
    query->bind(2, clientId);
    if (!query->executeStep())
        return std::nullopt;
    return readMessage(*query);
}

// Reads downwards from `before`, then turns the rows round. With ids 1 to 5 in the room and
// pageSize 2, the first call returns 4, 5 and cursor "4"; before 4 returns 2, 3 and cursor "2";
// before 2 returns 1 with isLast true and an empty cursor.
MessageStore::Page MessageStore::page(SQLite::Database& connection, std::int64_t roomId, int pageSize,
                                      std::optional<std::int64_t> before) const {
    SQLite::Statement query(
        connection,
        fmt::format("{} WHERE m.room_id = ? AND m.id < ? ORDER BY m.id DESC LIMIT ?", kMessageSelect));
    query.bind(1, roomId);
    query.bind(2, before.value_or(INT64_MAX));
    // One row more than the page tells whether older messages exist; the loop meets it, clears
    // isLast and leaves it out of the page.
    query.bind(3, pageSize + 1);
    Page page;
    while (query.executeStep()) {
        if (static_cast<int>(page.messages.size()) == pageSize) {
            page.isLast = false;
            break;
        }
        page.messages.push_back(readMessage(query));
    }
    std::reverse(page.messages.begin(), page.messages.end());
    if (!page.messages.empty())
        page.cursor = std::to_string(page.messages.front().id);
    if (page.isLast)
        page.cursor.clear();
    return page;
}

std::int64_t MessageStore::countAfter(SQLite::Database& connection, std::int64_t roomId,
                                      std::int64_t id) const {
    SQLite::Statement query(connection, "SELECT COUNT(*) FROM messages WHERE room_id = ? AND id > ?");
    query.bind(1, roomId);
    query.bind(2, id);
    query.executeStep();
    return query.getColumn(0).getInt64();
}

// The status test sits in the UPDATE itself, so checking and changing are one step. An unknown id
// and a message already recalled or removed give false.
bool MessageStore::recall(SQLite::Database& connection, std::int64_t id) const {
    SQLite::Statement update(connection, "UPDATE messages SET status = 1 WHERE id = ? AND status = 0");
    update.bind(1, id);
    return update.exec() > 0;
}

bool MessageStore::remove(SQLite::Database& connection, std::int64_t id, std::int64_t deletedBy) const {
    SQLite::Statement update(connection,
                             "UPDATE messages SET status = 2, deleted_by = ? WHERE id = ? AND status = 0");
    update.bind(1, deletedBy);
    update.bind(2, id);
    return update.exec() > 0;
}

void MessageStore::toggleReaction(SQLite::Database& connection, std::int64_t messageId, std::int64_t userId,
                                  const std::string& emojiType, std::int64_t now) const {
    SQLite::Statement remove(
        connection, "DELETE FROM message_reactions WHERE message_id = ? AND emoji_type = ? AND user_id = ?");
    remove.bind(1, messageId);
    remove.bind(2, emojiType);
    remove.bind(3, userId);
    // The delete doubles as the test: a changed row means the reaction was there and is now taken
    // back.
    if (remove.exec() > 0)
        return;
    SQLite::Statement insert(
        connection,
        "INSERT INTO message_reactions (message_id, emoji_type, user_id, created_at) VALUES (?, ?, ?, ?)");
    insert.bind(1, messageId);
    insert.bind(2, emojiType);
    insert.bind(3, userId);
    insert.bind(4, now);
    insert.exec();
}

nlohmann::json MessageStore::reactions(SQLite::Database& connection, std::int64_t messageId) const {
    SQLite::Statement query(connection,
                            "SELECT emoji_type, user_id FROM message_reactions WHERE message_id = ? "
                            "ORDER BY emoji_type, created_at, user_id");
    query.bind(1, messageId);
    auto list = nlohmann::json::array();
    while (query.executeStep()) {
        const auto kind = query.getColumn(0).getString();
        // Groups by comparing with the last entry only, which works because the query sorts by
        // emoji_type. Rows (A, 3), (A, 8), (B, 3) give A with count 2 and B with count 1.
        if (list.empty() || list.back()["emojiType"] != kind)
            list.push_back({{"emojiType", kind}, {"count", 0}, {"userIds", nlohmann::json::array()}});
        auto& summary = list.back();
        summary["userIds"].push_back(std::to_string(query.getColumn(1).getInt64()));
        summary["count"] = summary["userIds"].size();
    }
    // In the reaction table's order, the order the client ranks them in.
    const auto rank = [](const nlohmann::json& summary) {
        // A kind that is not in kReactionTypes ranks after the known ones, as find_if then returns
        // end. Such kinds tie, and the stable sort keeps them in the query's order.
        const auto kind = summary["emojiType"].get<std::string>();
        const auto* it = std::find_if(kReactionTypes.begin(), kReactionTypes.end(),
                                      [&](const auto& entry) { return entry.second == kind; });
        return it - kReactionTypes.begin();
    };
    std::stable_sort(list.begin(), list.end(),
                     [&](const nlohmann::json& a, const nlohmann::json& b) { return rank(a) < rank(b); });
    return list;
}

// Nothing means either no such object or one owned by another user; the caller cannot tell which.
std::optional<std::int64_t> MessageStore::ownedObjectSize(SQLite::Database& connection,
                                                          const std::string& key, std::int64_t userId) const {
    SQLite::Statement query(connection, "SELECT size FROM oss_objects WHERE object_key = ? AND owner_id = ?");
    query.bind(1, key);
    query.bind(2, userId);
    if (!query.executeStep())
        return std::nullopt;
    return query.getColumn(0).getInt64();
}

} // namespace lumivale::server
