#pragma once

#include "model/chat_room_role.h"
#include "model/room_type.h"
#include "storage/connection.h"

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumivale::server {

// What authorisation needs to know of a room and one user in it.
struct RoomAccess {
    RoomType type = RoomType::GROUP;
    std::optional<ChatRoomRoleEnum> role; // nothing: not a member
    bool muted = false;                   // group mute flag
    std::int64_t otherUser = 0;           // private and AI rooms: the other member
    bool friends = false;                 // private rooms: the user still has the other as a friend
    bool hasContact = false;              // the user has a conversation record for the room
};

// Rooms and conversations. Every call runs on a connection the caller holds (inside its transaction);
// times are milliseconds since the epoch.
class ChatStore {
public:
    // Their statements stay prepared on the connection: sending checks them on every message.
    std::optional<RoomAccess> access(Connection& connection, std::int64_t roomId, std::int64_t userId) const;
    std::vector<std::int64_t> memberIds(Connection& connection, std::int64_t roomId) const;
    // The private room of a pair of users, if any.
    std::optional<std::int64_t> directRoom(SQLite::Database& connection, std::int64_t a,
                                           std::int64_t b) const;
    bool areFriends(SQLite::Database& connection, std::int64_t userId, std::int64_t friendId) const;

    // One conversation as its owner sees it; nothing when it does not exist or is hidden and
    // `includeHidden` is false.
    std::optional<nlohmann::json> contact(SQLite::Database& connection, std::int64_t userId,
                                          std::int64_t roomId, bool includeHidden = false) const;
    struct ContactPage {
        nlohmann::json list = nlohmann::json::array();
        std::string cursor;
        bool isLast = true;
    };
    // Visible conversations in the client's order: pinned first, then by activity, then by room id.
    ContactPage contactPage(SQLite::Database& connection, std::int64_t userId, int pageSize,
                            const std::string& cursor, std::optional<RoomType> type) const;

    // Makes the conversation visible again, creating it when missing.
    void restoreContact(SQLite::Database& connection, std::int64_t userId, std::int64_t roomId,
                        std::int64_t now) const;
    // Answers whether a visible conversation was hidden.
    bool hideContact(SQLite::Database& connection, std::int64_t userId, std::int64_t roomId) const;
    // Answers the new pin time, nothing when there is no conversation.
    std::optional<std::int64_t> setPin(SQLite::Database& connection, std::int64_t userId, std::int64_t roomId,
                                       bool pinned, std::int64_t now) const;
    bool setShield(SQLite::Database& connection, std::int64_t userId, std::int64_t roomId, bool on) const;
    bool markRead(SQLite::Database& connection, std::int64_t userId, std::int64_t roomId) const;
    // A new message in the room: every member's conversation shows it, unread for all but the sender.
    void noteMessage(Connection& connection, std::int64_t roomId, std::int64_t senderId,
                     std::int64_t messageId, std::int64_t sendTime) const;
};

} // namespace lumivale::server
