#include "seed/demo_seed.h"

#include "model/chat_room_role.h"
#include "model/gender.h"
#include "model/message_type.h"
#include "model/room_type.h"
#include "model/user_type.h"
#include "security/password_hash.h"
#include "util/clock.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace lumivale::server {

namespace {

using Id = std::int64_t;
constexpr std::int64_t kMinute = 60 * 1000;

struct DemoUser {
    std::string_view username;
    std::string_view nickname;
    std::optional<std::string_view> email;
    std::string_view gender;
    std::string_view slogan;
};

constexpr std::array<DemoUser, 3> kPeople{{
    {"alice_demo", "Alice", "alice@demo.lumivale", Gender::GIRL, "今天也要元气满满"},
    {"bob_demo", "Bob", "bob@demo.lumivale", Gender::BOY, "代码写完了吗"},
    {"carol_demo", "Carol", "carol@demo.lumivale", Gender::DEFAULT, "山就在那里"},
}};

constexpr DemoUser kRobot{"lumi_robot", "岚AI", std::nullopt, Gender::DEFAULT, "有问题尽管问我"};

bool isApplied(SQLite::Database& connection) {
    SQLite::Statement query(connection, "SELECT 1 FROM applied_seeds WHERE name = ?");
    query.bind(1, std::string(DemoSeed::kName));
    return query.executeStep();
}

Id insertUser(SQLite::Database& connection, const DemoUser& user, UserType type,
              const std::optional<std::string>& passwordHash, std::int64_t now) {
    SQLite::Statement insert(connection,
                             "INSERT INTO users (username, email, nickname, gender, slogan, user_type,"
                             " password_hash, is_email_verified, created_at, updated_at)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, std::string(user.username));
    if (user.email)
        insert.bind(2, std::string(*user.email));
    insert.bind(3, std::string(user.nickname));
    insert.bind(4, std::string(user.gender));
    insert.bind(5, std::string(user.slogan));
    insert.bind(6, static_cast<int>(type));
    if (passwordHash)
        insert.bind(7, *passwordHash);
    insert.bind(8, user.email ? 1 : 0);
    insert.bind(9, now);
    insert.bind(10, now);
    insert.exec();
    return connection.getLastInsertRowid();
}

Id createRoom(SQLite::Database& connection, RoomType type, std::int64_t now) {
    SQLite::Statement insert(connection, "INSERT INTO rooms (type, created_at) VALUES (?, ?)");
    insert.bind(1, static_cast<int>(type));
    insert.bind(2, now);
    insert.exec();
    return connection.getLastInsertRowid();
}

void addMember(SQLite::Database& connection, Id room, Id user, ChatRoomRoleEnum role, std::int64_t now) {
    SQLite::Statement insert(
        connection, "INSERT INTO room_members (room_id, user_id, role, joined_at) VALUES (?, ?, ?, ?)");
    insert.bind(1, room);
    insert.bind(2, user);
    insert.bind(3, static_cast<int>(role));
    insert.bind(4, now);
    insert.exec();
}

// Friends in both directions, with their one-to-one room.
Id befriend(SQLite::Database& connection, Id a, Id b, std::int64_t now) {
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

Id createGroup(SQLite::Database& connection, std::string_view name, std::string_view notice,
               std::int64_t now) {
    const Id room = createRoom(connection, RoomType::GROUP, now);
    SQLite::Statement insert(connection, "INSERT INTO group_rooms (room_id, name, notice) VALUES (?, ?, ?)");
    insert.bind(1, room);
    insert.bind(2, std::string(name));
    insert.bind(3, std::string(notice));
    insert.exec();
    return room;
}

void postText(SQLite::Database& connection, Id room, Id from, std::string_view content,
              std::int64_t sendTime) {
    SQLite::Statement insert(
        connection,
        "INSERT INTO messages (room_id, from_uid, type, content, send_time) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, room);
    insert.bind(2, from);
    insert.bind(3, static_cast<int>(MessageType::TEXT));
    insert.bind(4, std::string(content));
    insert.bind(5, sendTime);
    insert.exec();
}

void markApplied(SQLite::Database& connection, std::int64_t now) {
    SQLite::Statement insert(connection, "INSERT INTO applied_seeds (name, applied_at) VALUES (?, ?)");
    insert.bind(1, std::string(DemoSeed::kName));
    insert.bind(2, now);
    insert.exec();
}

} // namespace

bool DemoSeed::apply(Database& database) const {
    if (database.withConnection(isApplied))
        return false;

    // Hashing is slow on purpose: do it before taking the connection. Each account gets its own salt.
    std::vector<std::string> hashes;
    for (std::size_t i = 0; i < kPeople.size(); ++i)
        hashes.push_back(hashPassword(m_password));

    return database.transaction([&](SQLite::Database& connection) {
        if (isApplied(connection))
            return false;
        const std::int64_t now = nowMillis();
        const Id alice = insertUser(connection, kPeople[0], UserType::CUSTOMER, hashes[0], now);
        const Id bob = insertUser(connection, kPeople[1], UserType::CUSTOMER, hashes[1], now);
        const Id carol = insertUser(connection, kPeople[2], UserType::CUSTOMER, hashes[2], now);
        insertUser(connection, kRobot, UserType::ROBOT, std::nullopt, now);

        const Id aliceBob = befriend(connection, alice, bob, now);
        befriend(connection, alice, carol, now);
        befriend(connection, bob, carol, now);

        const Id group = createGroup(connection, "岚讯演示群", "欢迎来到岚讯，这里是演示群。", now);
        addMember(connection, group, alice, ChatRoomRoleEnum::OWNER, now);
        addMember(connection, group, bob, ChatRoomRoleEnum::ADMIN, now);
        addMember(connection, group, carol, ChatRoomRoleEnum::MEMBER, now);

        postText(connection, group, alice, "大家好，欢迎来到岚讯演示群！", now - 60 * kMinute);
        postText(connection, group, bob, "你好 Alice 👋", now - 58 * kMinute);
        postText(connection, group, carol, "周末一起去爬山吗？", now - 40 * kMinute);
        postText(connection, group, alice, "好呀，周六早上八点出发。", now - 39 * kMinute);
        postText(connection, aliceBob, bob, "今天的会议改到下午三点。", now - 30 * kMinute);
        postText(connection, aliceBob, alice, "收到，谢谢提醒。", now - 29 * kMinute);

        markApplied(connection, now);
        return true;
    });
}

} // namespace lumivale::server
