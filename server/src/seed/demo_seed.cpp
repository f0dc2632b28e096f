#include "seed/demo_seed.h"

#include "auth/account_store.h"
#include "model/gender.h"
#include "security/password_hash.h"
#include "seed/seed_store.h"
#include "util/clock.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumivale::server {

namespace {

using Id = SeedStore::Id;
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

NewAccount account(const DemoUser& user, UserType type, std::optional<std::string> passwordHash) {
    NewAccount account{.username = std::string(user.username),
                       .nickname = std::string(user.nickname),
                       .gender = std::string(user.gender),
                       .slogan = std::string(user.slogan),
                       .type = type,
                       .passwordHash = std::move(passwordHash)};
    if (user.email) {
        account.email = std::string(*user.email);
        account.emailVerified = true;
    }
    return account;
}

} // namespace

bool DemoSeed::apply(Database& database) const {
    const SeedStore seeds;
    if (database.withConnection(
            [&](SQLite::Database& connection) { return seeds.isApplied(connection, kName); }))
        return false;

    // Hashing is slow on purpose: do it before taking the connection. Each account gets its own salt.
    std::vector<std::string> hashes;
    for (std::size_t i = 0; i < kPeople.size(); ++i)
        hashes.push_back(hashPassword(m_password));

    return database.transaction([&](SQLite::Database& connection) {
        const std::int64_t now = nowMillis();
        if (!seeds.markApplied(connection, kName, now))
            return false;
        // One moment for the whole world.
        const AccountStore accounts([now] { return now; });
        const auto insert = [&](const DemoUser& user, UserType type, std::optional<std::string> hash) {
            return accounts.insert(connection, account(user, type, std::move(hash)));
        };
        const Id alice = insert(kPeople[0], UserType::CUSTOMER, hashes[0]);
        const Id bob = insert(kPeople[1], UserType::CUSTOMER, hashes[1]);
        const Id carol = insert(kPeople[2], UserType::CUSTOMER, hashes[2]);
        insert(kRobot, UserType::ROBOT, std::nullopt);

        const Id aliceBob = seeds.befriend(connection, alice, bob, now);
        seeds.befriend(connection, alice, carol, now);
        seeds.befriend(connection, bob, carol, now);

        const Id group = seeds.createGroup(connection, "岚讯演示群", "欢迎来到岚讯，这里是演示群。", now);
        seeds.addMember(connection, group, alice, ChatRoomRoleEnum::OWNER, now);
        seeds.addMember(connection, group, bob, ChatRoomRoleEnum::ADMIN, now);
        seeds.addMember(connection, group, carol, ChatRoomRoleEnum::MEMBER, now);

        seeds.postText(connection, group, alice, "大家好，欢迎来到岚讯演示群！", now - 60 * kMinute);
        seeds.postText(connection, group, bob, "你好 Alice 👋", now - 58 * kMinute);
        seeds.postText(connection, group, carol, "周末一起去爬山吗？", now - 40 * kMinute);
        seeds.postText(connection, group, alice, "好呀，周六早上八点出发。", now - 39 * kMinute);
        seeds.postText(connection, aliceBob, bob, "今天的会议改到下午三点。", now - 30 * kMinute);
        seeds.postText(connection, aliceBob, alice, "收到，谢谢提醒。", now - 29 * kMinute);
        return true;
    });
}

} // namespace lumivale::server
