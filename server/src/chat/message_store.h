#pragma once

#include "chat/message_view.h"
#include "storage/connection.h"

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumivale::server {

struct NewMessage {
    std::int64_t roomId = 0;
    std::int64_t fromUid = 0;
    int type = 0;
    std::string content;
    nlohmann::json body; // null: none
    std::int64_t sendTime = 0;
    std::optional<std::string> clientId;
};

// Messages and their reactions. Every call runs on a connection the caller holds (inside its transaction).
class MessageStore {
public:
    std::int64_t insert(Connection& connection, const NewMessage& message) const;
    std::optional<StoredMessage> find(Connection& connection, std::int64_t id) const;
    std::optional<StoredMessage> findByClientId(Connection& connection, std::int64_t fromUid,
                                                const std::string& clientId) const;

    struct Page {
        std::vector<StoredMessage> messages; // ascending ids
        std::string cursor;
        bool isLast = true;
    };
    // The newest `pageSize` messages with ids below `before` (all when nothing).
    Page page(SQLite::Database& connection, std::int64_t roomId, int pageSize,
              std::optional<std::int64_t> before) const;

    // Messages of the room after `id`.
    std::int64_t countAfter(SQLite::Database& connection, std::int64_t roomId, std::int64_t id) const;

    // Answer whether the message changed from NORMAL.
    bool recall(SQLite::Database& connection, std::int64_t id) const;
    bool remove(SQLite::Database& connection, std::int64_t id, std::int64_t deletedBy) const;

    // Adds the user's reaction of that kind, or takes it back when it is there.
    void toggleReaction(SQLite::Database& connection, std::int64_t messageId, std::int64_t userId,
                        const std::string& emojiType, std::int64_t now) const;
    // `emojiType`, `count`, `userIds` per kind used, in the reaction table's order.
    nlohmann::json reactions(SQLite::Database& connection, std::int64_t messageId) const;

    // Whether `userId` uploaded the object; answers its stored size.
    std::optional<std::int64_t> ownedObjectSize(SQLite::Database& connection, const std::string& key,
                                                std::int64_t userId) const;
};

} // namespace lumivale::server
