/*
 * Builds the demo world in one write transaction, after a read-only check has skipped the work
 * where the seed is already recorded. The main accounts come first, since friendships, rooms,
 * messages and objects refer to their ids; Alice's read, pin and mute settings come last. Message
 * times are counted back from one clock reading, so the history looks recent whenever the seed
 * runs. An exception rolls back the rows together with the seed's mark, and the next start tries
 * again.
 */
#include "seed/demo_seed.h"

#include "seed/demo_media.h"

#include "auth/account_store.h"
#include "chat/chat_store.h"
#include "chat/message_store.h"
#include "contact/apply_store.h"
#include "model/gender.h"
#include "model/reaction_type.h"
#include "security/password_hash.h"
#include "seed/seed_store.h"
#include "util/clock.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace lumivale::server {

namespace {

using Id = SeedStore::Id;
// In milliseconds, so `now - 10 * kMinute` is ten minutes ago.
constexpr std::int64_t kMinute = 60 * 1000;

// The fixed text of an account. Its type and password hash are passed separately to account().
struct DemoUser {
    std::string_view username;
    std::string_view nickname;
    std::optional<std::string_view> email;
    std::string_view gender;
    std::string_view slogan;
};

// Picked by position in apply: 0 is Alice, 1 Bob, 2 Carol, and the password hashes share these
// indexes. A change of order would give the friendships and messages to the wrong people.
constexpr std::array<DemoUser, 3> kPeople{{
    {"alice_demo", "Alice", "alice@demo.lumivale", Gender::GIRL, "今天也要元气满满"},
    {"bob_demo", "Bob", "bob@demo.lumivale", Gender::BOY, "代码写完了吗"},
    {"carol_demo", "Carol", "carol@demo.lumivale", Gender::DEFAULT, "山就在那里"},
}};

// Stored without a password hash. The nickname is used again in the body of the question Alice
// asks.
constexpr DemoUser kRobot{"lumi_robot", "岚AI", std::nullopt, Gender::DEFAULT, "有问题尽管问我"};

// Alice's other friends, enough to need a second page of her friend list. They never sign in.
constexpr std::array<DemoUser, 10> kAcquaintances{{
    {"demo_dave", "Dave", std::nullopt, Gender::BOY, "周末跑步"},
    {"demo_erin", "Erin", std::nullopt, Gender::GIRL, "喜欢摄影"},
    {"demo_frank", "Frank", std::nullopt, Gender::BOY, ""},
    {"demo_grace", "Grace", std::nullopt, Gender::GIRL, "多读书"},
    {"demo_heidi", "Heidi", std::nullopt, Gender::DEFAULT, ""},
    {"demo_ivan", "Ivan", std::nullopt, Gender::BOY, "咖啡续命"},
    {"demo_judy", "Judy", std::nullopt, Gender::GIRL, ""},
    {"demo_ken", "Ken", std::nullopt, Gender::BOY, "在路上"},
    {"demo_lily", "Lily", std::nullopt, Gender::GIRL, "花开有时"},
    {"demo_mike", "Mike", std::nullopt, Gender::BOY, ""},
}};

// Someone Alice does not know yet, whose application waits for her.
constexpr DemoUser kStranger{"demo_nora", "Nora", std::nullopt, Gender::GIRL, "新来的"};

// Copies the views into strings the account owns. Passing no hash stores the account without a
// password.
NewAccount account(const DemoUser& user, UserType type, std::optional<std::string> passwordHash) {
    NewAccount account{.username = std::string(user.username),
                       .nickname = std::string(user.nickname),
                       .gender = std::string(user.gender),
                       .slogan = std::string(user.slogan),
                       .type = type,
                       .passwordHash = std::move(passwordHash)};
    // An address given here counts as verified at once, as no confirmation step runs for seeded
    // accounts. Without one, both fields keep their defaults.
    if (user.email) {
        account.email = std::string(*user.email);
        account.emailVerified = true;
    }
    return account;
}

// These keys both store the objects and fill the message bodies, so each must stay the same in the
// two places for a message to find its object.
constexpr std::string_view kPhotoKey = "image/demo/mountain.png";
constexpr std::string_view kCoverKey = "image/demo/cover.png";
constexpr std::string_view kFileKey = "file/demo/notes.txt";
constexpr std::string_view kVideoKey = "video/demo/hike.webm";
constexpr std::string_view kVoiceKey = "audio/demo/voice.webm";
// Its size() counts UTF-8 bytes, not characters, which is what both the stored object and the file
// message need.
constexpr std::string_view kNotes = "岚讯演示文件：周六爬山清单。\n水、帽子、相机。\n";

// Alice's acquaintances (their conversations with her start hidden, as nobody has written yet), a
// second group of Bob's that Alice is not in, and Nora's pending application to Alice.
void socialCircle(Connection& connection, const SeedStore& seeds, const AccountStore& accounts, Id alice,
                  Id bob, Id carol, std::int64_t now) {
    const ChatStore chats;
    std::vector<Id> acquaintances;
    for (const auto& person : kAcquaintances) {
        const Id id = accounts.insert(connection, account(person, UserType::CUSTOMER, std::nullopt));
        // befriend answers the new pair's room, which is what hideContact needs.
        chats.hideContact(connection, alice, seeds.befriend(connection, alice, id, now));
        acquaintances.push_back(id);
    }
    const Id hikers = seeds.createGroup(connection, "周末爬山小队", "周六早上八点地铁站集合。", now);
    seeds.addMember(connection, hikers, bob, ChatRoomRoleEnum::OWNER, now);
    seeds.addMember(connection, hikers, carol, ChatRoomRoleEnum::ADMIN, now);
    // Ids were collected in the order of kAcquaintances, so these two are Dave and Erin.
    for (const Id id : {acquaintances[0], acquaintances[1]})
        seeds.addMember(connection, hikers, id, ChatRoomRoleEnum::MEMBER, now);
    // Posted after the members have joined, because posting brings the conversations of the room's
    // members up to date.
    seeds.postText(connection, hikers, bob, "这周六谁去？", now - 10 * kMinute);

    // Nora gets an account and an application but no befriend call, so she starts with no room
    // shared with Alice.
    const Id nora = accounts.insert(connection, account(kStranger, UserType::CUSTOMER, std::nullopt));
    ApplyStore().submit(connection, nora, alice, "你好 Alice，我是 Nora，想和你一起爬山！",
                        now - 3 * kMinute);
}

// Sixty-odd messages of every kind between Alice and Bob, a minute apart.
void privateHistory(Connection& connection, const SeedStore& seeds, Id room, Id alice, Id bob,
                    std::int64_t start) {
    // A running clock that the lambdas below share by reference; each post moves it on.
    std::int64_t at = start;
    const auto post = [&](Id from, MessageType type, std::string_view content,
                          const nlohmann::json& body = nullptr) {
        // Moves on before posting, so the first message falls 15 seconds after `start`. The 68
        // messages here take 17 minutes; from a start 20 minutes back, the last lands 3 minutes
        // before now. One more round of small talk adds 12 messages and 3 minutes, which uses up
        // that margin.
        at += 15 * 1000;
        return seeds.post(connection, room, from, type, content, body, at);
    };
    const auto text = [&](Id from, std::string_view content) {
        return post(from, MessageType::TEXT, content);
    };
    static constexpr std::array<std::string_view, 12> kSmallTalk{
        "周末的计划定了吗？", "还没，想去爬山。", "天气预报说周六晴。", "那就周六吧！",
        "要带午饭吗？",       "带点三明治就行。", "我来准备水。",       "好的，我带相机。",
        "几点集合？",         "八点在地铁站。",   "没问题。",           "不见不散！"};
    // Even lines are Alice's and odd ones Bob's, so five rounds of twelve give 60 alternating
    // messages.
    for (int round = 0; round < 5; ++round)
        for (std::size_t i = 0; i < kSmallTalk.size(); ++i)
            text(i % 2 == 0 ? alice : bob, kSmallTalk[i]);
    // The ids of this message and the photo are kept for the reactions below, and the photo's also
    // for the reply.
    const auto link =
        post(alice, MessageType::TEXT, "@Bob 路线在这里 https://example.com/trail 看看",
             {{"mentionList", {{{"uid", std::to_string(bob)}, {"displayName", "@Bob"}}}},
              {"urlContentMap", {{"https://example.com/trail", {{"url", "https://example.com/trail"}}}}}});
    // The size comes from the embedded bytes and follows a changed picture by itself; the width
    // and height are written by hand and must be changed with it.
    const auto photo =
        post(bob, MessageType::IMG, "山顶的风景",
             {{"url", kPhotoKey}, {"width", 640}, {"height", 400}, {"size", demoMedia().photo.size()}});
    post(alice, MessageType::FILE, "",
         {{"url", kFileKey}, {"fileName", "notes.txt"}, {"size", kNotes.size()}, {"mimeType", "text/plain"}});
    post(alice, MessageType::VIDEO, "上次爬山的视频",
         {{"url", kVideoKey},
          {"size", demoMedia().video.size()},
          {"duration", 2},
          {"thumbUrl", kCoverKey},
          {"thumbSize", demoMedia().cover.size()},
          {"thumbWidth", 288},
          {"thumbHeight", 162}});
    post(bob, MessageType::SOUND, "", {{"url", kVoiceKey}, {"second", 3}, {"translation", "好的，周六见"}});
    // The quote repeats the photo's id, sender and text, so it has to match the photo message
    // above. `gapCount` is 3 because the file, the video and the voice message lie between the
    // two; another post in between would need a higher count.
    post(alice, MessageType::TEXT, "这张拍得真好！",
         {{"replyMsgId", photo},
          {"reply",
           {{"id", photo},
            {"uid", std::to_string(bob)},
            {"nickName", "Bob"},
            {"type", static_cast<int>(MessageType::IMG)},
            {"canCallback", 1},
            {"gapCount", 3},
            {"body", "[图片] 山顶的风景"}}}});
    const auto oops = text(bob, "发错了");
    // Only the status changes after a normal post, so the row and its content stay.
    SQLite::Statement recall(connection, "UPDATE messages SET status = 1 WHERE id = ?");
    recall.bind(1, oops);
    recall.exec();
    // `at` still holds the time of the message sent by mistake, so the reactions are later than
    // both messages they belong to. The photo gets a heart from each of the two friends.
    for (const auto& [message, user, kind] :
         {std::tuple{link, bob, ReactionType::THUMBS_UP}, std::tuple{photo, alice, ReactionType::HEART},
          std::tuple{photo, bob, ReactionType::HEART}})
        MessageStore().toggleReaction(connection, message, user, std::string(kind), at);
    text(bob, "周六见！");
}

} // namespace

bool DemoSeed::apply(Database& database, ObjectStore& objects) const {
    const SeedStore seeds;
    // Spares an ordinary start the three slow hashes and the writer connection. It is only a
    // shortcut: the mark inside the transaction decides.
    if (database.withConnection([&](Connection& connection) { return seeds.isApplied(connection, kName); }))
        return false;

    // Hashing is slow on purpose: do it before taking the connection. Each account gets its own salt.
    std::vector<std::string> hashes;
    for (std::size_t i = 0; i < kPeople.size(); ++i)
        hashes.push_back(hashPassword(m_password));

    return database.transaction([&](Connection& connection) {
        const std::int64_t now = nowMillis();
        // Marked before any other row is written. If another run got in after the check above,
        // this answers false and the transaction commits with nothing changed.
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
        const Id robot = insert(kRobot, UserType::ROBOT, std::nullopt);

        // Only this room's id is kept, as messages are posted to it; the room of Alice and Carol
        // is looked up again further down.
        const Id aliceBob = seeds.befriend(connection, alice, bob, now);
        seeds.befriend(connection, alice, carol, now);
        seeds.befriend(connection, bob, carol, now);

        const Id group = seeds.createGroup(connection, "岚讯演示群", "欢迎来到岚讯，这里是演示群。", now);
        seeds.addMember(connection, group, alice, ChatRoomRoleEnum::OWNER, now);
        seeds.addMember(connection, group, bob, ChatRoomRoleEnum::ADMIN, now);
        seeds.addMember(connection, group, carol, ChatRoomRoleEnum::MEMBER, now);

        // Posts to a room are made in rising time order: the group's at 60, 58, 40 and 39 minutes
        // ago, the private ones at 30 and 29, before the long history starts at 20.
        seeds.postText(connection, group, alice, "大家好，欢迎来到岚讯演示群！", now - 60 * kMinute);
        seeds.postText(connection, group, bob, "你好 Alice 👋", now - 58 * kMinute);
        seeds.postText(connection, group, carol, "周末一起去爬山吗？", now - 40 * kMinute);
        seeds.postText(connection, group, alice, "好呀，周六早上八点出发。", now - 39 * kMinute);
        seeds.postText(connection, aliceBob, bob, "今天的会议改到下午三点。", now - 30 * kMinute);
        seeds.postText(connection, aliceBob, alice, "收到，谢谢提醒。", now - 29 * kMinute);

        // The object store only supplies the file's path here; the row is written on this
        // transaction's connection.
        const auto put = [&](std::string_view key, Id owner, std::string_view type, std::string_view bytes) {
            seeds.putObject(connection, objects.fileOf(key), key, owner, type, bytes, now);
        };
        // Each owner is the sender of the message that refers to the object; the cover goes with
        // Alice's video.
        put(kPhotoKey, bob, "image/png", demoMedia().photo);
        put(kCoverKey, alice, "image/png", demoMedia().cover);
        put(kFileKey, alice, "text/plain", kNotes);
        put(kVideoKey, alice, "video/webm", demoMedia().video);
        put(kVoiceKey, bob, "audio/webm", demoMedia().voice);
        privateHistory(connection, seeds, aliceBob, alice, bob, now - 20 * kMinute);

        const Id ai = seeds.createAiRoom(connection, alice, robot, now);
        // The id is kept because the robot's answer quotes it. That answer is dated one second
        // later, so it sorts after the question, and its `gapCount` is 0 as it follows directly.
        const auto question =
            seeds.post(connection, ai, alice, MessageType::AI_CHAT, "用一句话介绍岚讯",
                       {{"userIds", {std::to_string(robot)}},
                        {"businessCode", 1},
                        {"robotInfo",
                         {{"userId", std::to_string(robot)}, {"nickname", kRobot.nickname}, {"avatar", ""}}}},
                       now - 5 * kMinute);
        seeds.post(connection, ai, robot, MessageType::AI_CHAT_REPLY, "岚讯是一个桌面即时通讯客户端。",
                   {{"status", 2},
                    {"reasoningContent", ""},
                    {"reply",
                     {{"id", question},
                      {"uid", std::to_string(alice)},
                      {"nickName", "Alice"},
                      {"type", static_cast<int>(MessageType::AI_CHAT)},
                      {"canCallback", 1},
                      {"gapCount", 0},
                      {"body", "用一句话介绍岚讯"}}}},
                   now - 5 * kMinute + 1000);

        socialCircle(connection, seeds, accounts, alice, bob, carol, now);

        // Alice reads everything but keeps the group pinned and the chat with Carol muted.
        const ChatStore chats;
        // Runs once every post to these three rooms is in, so no seeded message comes after the
        // read marks.
        for (const Id room : {group, aliceBob, ai})
            chats.markRead(connection, alice, room);
        chats.setPin(connection, alice, group, true, now);
        // A missing room would just leave the chat unmuted rather than fail the seed.
        if (const auto aliceCarol = chats.directRoom(connection, alice, carol))
            chats.setShield(connection, alice, *aliceCarol, true);
        return true;
    });
}

} // namespace lumivale::server
