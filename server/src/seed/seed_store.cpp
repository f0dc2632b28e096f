/*
 * Writes seed data on the caller's connection, mostly by passing it to the stores for members,
 * friends, groups and messages. The seed marks and object rows are written with SQL of its own. It
 * opens no transaction, so calls that belong together are atomic only inside one held by the
 * caller.
 */
#include "seed/seed_store.h"

#include "chat/chat_store.h"
#include "chat/message_store.h"
#include "contact/friend_store.h"
#include "group/group_store.h"
#include "group/member_store.h"
#include "model/message_type.h"

#include <SQLiteCpp/Statement.h>
#include <sodium.h>

#include <array>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace lumivale::server {

// Only the name counts, so editing a seed's content does not make it run again.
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
    // One row changes for a new name and none for a known one. Checking and marking are thus a
    // single statement, and two runs cannot both get true.
    return mark.exec() == 1;
}

void SeedStore::addMember(SQLite::Database& connection, Id room, Id user, ChatRoomRoleEnum role,
                          std::int64_t now) const {
    MemberStore().add(connection, room, user, role, now);
}

SeedStore::Id SeedStore::befriend(SQLite::Database& connection, Id a, Id b, std::int64_t now) const {
    return FriendStore().befriend(connection, a, b, RoomType::SELF, now);
}

SeedStore::Id SeedStore::createGroup(SQLite::Database& connection, std::string_view name,
                                     std::string_view notice, std::int64_t now) const {
    const GroupStore groups;
    const Id room = groups.create(connection, std::string(name), "", now);
    // The notice goes in by a second call; inside the caller's transaction, readers never see the
    // group without it.
    groups.update(connection, room, GroupField::NOTICE, std::string(notice));
    return room;
}

void SeedStore::postText(Connection& connection, Id room, Id from, std::string_view content,
                         std::int64_t sendTime) const {
    post(connection, room, from, MessageType::TEXT, content, nullptr, sendTime);
}

SeedStore::Id SeedStore::post(Connection& connection, Id room, Id from, MessageType type,
                              std::string_view content, const nlohmann::json& body,
                              std::int64_t sendTime) const {
    const auto id = MessageStore().insert(connection, {.roomId = room,
                                                       .fromUid = from,
                                                       .type = static_cast<int>(type),
                                                       .content = std::string(content),
                                                       .body = body,
                                                       .sendTime = sendTime,
                                                       .clientId = std::nullopt});
    // Needs the id from the insert, so it comes second. Without it the message would be stored but
    // the members' conversations would not be brought up to it.
    ChatStore().noteMessage(connection, room, from, id, sendTime);
    return id;
}

SeedStore::Id SeedStore::createAiRoom(SQLite::Database& connection, Id user, Id robot,
                                      std::int64_t now) const {
    // Asks for the room alone, through pairRoom instead of befriend.
    return FriendStore().pairRoom(connection, user, robot, RoomType::AI_CHAT, now);
}

void SeedStore::putObject(SQLite::Database& connection, const std::filesystem::path& file,
                          std::string_view key, Id owner, std::string_view contentType,
                          std::string_view bytes, std::int64_t now) const {
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    // No key is given, so the same bytes give the same etag on every installation.
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size(), nullptr, 0);
    // Two hex digits per byte and the zero that sodium_bin2hex appends: a 32-byte digest needs 65
    // characters, and pop_back leaves 64.
    std::string etag(digest.size() * 2 + 1, '\0');
    sodium_bin2hex(etag.data(), etag.size(), digest.data(), digest.size());
    etag.pop_back();
    // The row goes in before the file. A failed insert leaves the disk untouched, and a failed
    // write throws, which lets the caller's transaction take the row back.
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
    // Binary mode keeps the bytes as they are, and truncation replaces a file left by an earlier
    // attempt.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushed explicitly because the destructor would hide a write error. A failed open or write
    // also shows here, as the stream keeps its failed state.
    if (!out.flush())
        throw std::runtime_error("cannot write the demo object " + file.string());
}

} // namespace lumivale::server
