#include "seed/seed_store.h"

#include "chat/chat_store.h"
#include "chat/message_store.h"
#include "model/message_type.h"

#include <SQLiteCpp/Statement.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace lumivale::server {

bool SeedStore::isApplied(SQLite::Database& connection, std::string_view seed) const {
    SQLite::Statement query(connection, "SELECT 1 FROM applied_seeds WHERE name = ?");
    query.bind(1, std::string(seed));
    return query.executeStep();
}

bool SeedStore::markApplied(SQLite::Database& connection, std::string_view seed, std::int64_t now) const {
    SQLite::Statement mark(connection,
                           "INSERT OR IGNORE INTO applied_seeds (name, applied_at) VALUES (?, ?)");
    mark.bind(1, std::string(seed));
    mark.bind(2, now);
    return mark.exec() == 1;
}

SeedStore::Id SeedStore::createRoom(SQLite::Database& connection, RoomType type, std::int64_t now) const {
    SQLite::Statement insert(connection, "INSERT INTO rooms (type, created_at) VALUES (?, ?)");
    insert.bind(1, static_cast<int>(type));
    insert.bind(2, now);
    insert.exec();
    return connection.getLastInsertRowid();
}

void SeedStore::addMember(SQLite::Database& connection, Id room, Id user, ChatRoomRoleEnum role,
                          std::int64_t now) const {
    SQLite::Statement insert(
        connection, "INSERT INTO room_members (room_id, user_id, role, joined_at) VALUES (?, ?, ?, ?)");
    insert.bind(1, room);
    insert.bind(2, user);
    insert.bind(3, static_cast<int>(role));
    insert.bind(4, now);
    insert.exec();
    SQLite::Statement contact(
        connection, "INSERT OR IGNORE INTO contacts (user_id, room_id, active_time) VALUES (?, ?, ?)");
    contact.bind(1, user);
    contact.bind(2, room);
    contact.bind(3, now);
    contact.exec();
}

SeedStore::Id SeedStore::befriend(SQLite::Database& connection, Id a, Id b, std::int64_t now) const {
    SQLite::Statement friendship(connection,
                                 "INSERT INTO friendships (user_id, friend_id, created_at) VALUES (?, ?, ?)");
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        friendship.bind(1, from);
        friendship.bind(2, to);
        friendship.bind(3, now);
        friendship.exec();
        friendship.reset();
    }
    const Id room = createRoom(connection, RoomType::SELF, now);
    SQLite::Statement pair(connection,
                           "INSERT INTO direct_rooms (room_id, user_low, user_high) VALUES (?, ?, ?)");
    pair.bind(1, room);
    pair.bind(2, std::min(a, b));
    pair.bind(3, std::max(a, b));
    pair.exec();
    addMember(connection, room, a, ChatRoomRoleEnum::MEMBER, now);
    addMember(connection, room, b, ChatRoomRoleEnum::MEMBER, now);
    return room;
}

SeedStore::Id SeedStore::createGroup(SQLite::Database& connection, std::string_view name,
                                     std::string_view notice, std::int64_t now) const {
    const Id room = createRoom(connection, RoomType::GROUP, now);
    SQLite::Statement insert(connection, "INSERT INTO group_rooms (room_id, name, notice) VALUES (?, ?, ?)");
    insert.bind(1, room);
    insert.bind(2, std::string(name));
    insert.bind(3, std::string(notice));
    insert.exec();
    return room;
}

void SeedStore::postText(SQLite::Database& connection, Id room, Id from, std::string_view content,
                         std::int64_t sendTime) const {
    post(connection, room, from, MessageType::TEXT, content, nullptr, sendTime);
}

SeedStore::Id SeedStore::post(SQLite::Database& connection, Id room, Id from, MessageType type,
                              std::string_view content, const nlohmann::json& body,
                              std::int64_t sendTime) const {
    const auto id = MessageStore().insert(connection, {.roomId = room,
                                                       .fromUid = from,
                                                       .type = static_cast<int>(type),
                                                       .content = std::string(content),
                                                       .body = body,
                                                       .sendTime = sendTime,
                                                       .clientId = std::nullopt});
    ChatStore().noteMessage(connection, room, from, id, sendTime);
    return id;
}

SeedStore::Id SeedStore::createAiRoom(SQLite::Database& connection, Id user, Id robot,
                                      std::int64_t now) const {
    const Id room = createRoom(connection, RoomType::AI_CHAT, now);
    SQLite::Statement pair(connection,
                           "INSERT INTO direct_rooms (room_id, user_low, user_high) VALUES (?, ?, ?)");
    pair.bind(1, room);
    pair.bind(2, std::min(user, robot));
    pair.bind(3, std::max(user, robot));
    pair.exec();
    addMember(connection, room, user, ChatRoomRoleEnum::MEMBER, now);
    addMember(connection, room, robot, ChatRoomRoleEnum::MEMBER, now);
    return room;
}

void SeedStore::putObject(SQLite::Database& connection, const std::filesystem::path& file,
                          std::string_view key, Id owner, std::string_view contentType,
                          std::string_view bytes, std::int64_t now) const {
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size(), nullptr, 0);
    std::string etag(digest.size() * 2 + 1, '\0');
    sodium_bin2hex(etag.data(), etag.size(), digest.data(), digest.size());
    etag.pop_back();
    SQLite::Statement insert(connection,
                             "INSERT INTO oss_objects (object_key, owner_id, size, content_type, etag, "
                             "created_at) VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, std::string(key));
    insert.bind(2, owner);
    insert.bind(3, static_cast<std::int64_t>(bytes.size()));
    insert.bind(4, std::string(contentType));
    insert.bind(5, etag);
    insert.bind(6, now);
    insert.exec();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write the demo object " + file.string());
}

} // namespace lumivale::server
