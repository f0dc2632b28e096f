// Sending, paging, recalling, deleting and reacting to messages: what is stored, who may, and what is
// pushed to whom.
#include "chat_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <thread>

using namespace lumivale::test;
using nlohmann::json;

namespace {

// A user agent for signing Alice in a second time, which gives her another token and socket beside
// the first.
constexpr std::string_view kSecondDevice =
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36";
// The message types the demo history has to contain. Type 2 cannot be sent by a client: the
// refusal cases below expect an error for it.
constexpr int kText = 1, kRecall = 2, kImage = 3, kFile = 4, kSound = 5, kVideo = 6;
constexpr int kMessagePush = 1;
constexpr int kRecallPush = 3;
constexpr int kDeletePush = 8;
constexpr int kReactionPush = 13;

// GoogleTest builds a new fixture object for each test, so each one gets its own ChatWorld, and
// rows changed by SQL or a clock moved forward do not carry over.
class ChatMessageTest : public ::testing::Test {
protected:
    // Uses EXPECT because ASSERT needs a function that returns void. A refused send is reported
    // with its full answer before the id is read.
    std::int64_t sendText(const std::string& token, std::int64_t room, const std::string& content) {
        const auto reply = world.send(token, ChatWorld::text(room, content));
        EXPECT_EQ(reply["code"], 20000) << reply.dump();
        return reply["data"]["message"]["id"];
    }
    // Without a cursor the newest page is returned. A cursor goes into the path as it stands, with
    // no escaping.
    json page(const std::string& token, std::int64_t room, const std::string& cursor = {}) {
        auto path = "/api/chat/message/page?pageSize=20&roomId=" + std::to_string(room);
        if (!cursor.empty())
            path += "&cursor=" + cursor;
        return world.service.call("GET", path, token)["data"];
    }
    // The record of one message in the caller's newest page.
    json seen(const std::string& token, std::int64_t room, std::int64_t id) {
        // Searches only the newest 20 messages and gives null for an older one, so it suits
        // messages the test has just sent.
        const auto newest = page(token, room);
        for (const auto& record : newest["list"])
            if (record["message"]["id"] == id)
                return record;
        return nullptr;
    }

    ChatWorld world;
};

// One send is checked from three sides: the answer to the sender, the push on all four sockets
// including both of Alice's, and the conversation records of a reader and of the sender.
TEST_F(ChatMessageTest, SendIsAnsweredAndPushedOnceToEveryDeviceOfEveryMemberWithTheClientId) {
    auto aliceDesk = world.service.connectPush(world.alice);
    const auto aliceLaptop = world.service.signIn("alice_demo", LiveService::kDemoPassword, kSecondDevice);
    auto aliceOther = world.service.connectPush(aliceLaptop);
    auto bob = world.service.connectPush(world.bob);
    auto carol = world.service.connectPush(world.carol);
    // Bob starts with nothing unread, so the single message below must bring his count to exactly
    // 1.
    world.service.call("PUT", "/api/chat/message/msg/read/" + std::to_string(world.group), world.bob);

    const auto reply = world.send(world.alice, ChatWorld::text(world.group, "大家好", "temp_1_1"));
    ASSERT_EQ(reply["code"], 20000) << reply.dump();
    const auto& record = reply["data"];
    EXPECT_EQ(record["clientId"], "temp_1_1");
    EXPECT_EQ(record["fromUser"]["userId"], std::to_string(world.aliceId));
    EXPECT_EQ(record["fromUser"]["nickName"], "Alice");
    EXPECT_EQ(record["message"]["roomId"], world.group);
    EXPECT_EQ(record["message"]["type"], 1);
    EXPECT_EQ(record["message"]["content"], "大家好");
    EXPECT_EQ(record["message"]["reactions"], json::array());

    // The pushed record must equal the answered one in full, client id included, on the sending
    // device as well.
    for (auto* socket : {aliceDesk.get(), aliceOther.get(), bob.get(), carol.get()})
        EXPECT_EQ(nextPush(*socket, kMessagePush), record);

    // Bob's conversation shows it, unread; Alice's own does not count it.
    const auto bobsView = world.contact(world.bob, world.group);
    // In a group the preview carries the sender's name before the text.
    EXPECT_EQ(bobsView["text"], "Alice: 大家好");
    EXPECT_EQ(bobsView["lastMsgId"], record["message"]["id"]);
    EXPECT_EQ(bobsView["unreadCount"], 1);
    EXPECT_EQ(world.contact(world.alice, world.group)["unreadCount"], 0);
}

// Runs a table of forms that must be refused, then shows that the owner and an admin can still
// send under the same conditions.
TEST_F(ChatMessageTest, SendFormsAreRefusedNamingTheFieldOrTheRule) {
    // Prepares the two permission cases: groups are muted, and only Carol's row of her friendship
    // with Alice is removed. Alice may speak in a muted group, so the malformed forms she sends
    // there are not refused because of the mute.
    world.service.exec("UPDATE group_rooms SET mute_flag = 1");
    world.service.exec("DELETE FROM friendships WHERE user_id = " + std::to_string(world.carolId) +
                       " AND friend_id = " + std::to_string(world.aliceId));
    // A real message in another room, so that the reply case fails over the room and not over an
    // id that does not exist.
    const auto otherRoomMessage = sendText(world.alice, world.aliceBob, "私聊");
    // The message field holds a piece of text that the refusal must contain, such as the name of
    // the offending field.
    struct Case {
        std::string name;
        std::string token;
        json form;
        int code;
        std::string message;
    };
    // Builds an otherwise valid text form, so a case that uses it can fail only over its room, its
    // body or its sender.
    const auto text = [](std::int64_t room, json body = json::object()) {
        return json{{"roomId", room}, {"msgType", 1}, {"content", "hi"}, {"body", std::move(body)}};
    };
    // Three codes are expected: 40003 for a form that breaks a rule, 20002 for an unknown room and
    // 40006 for a sender without the right. The text of 2049 characters is one more than the 2048
    // that the refusal must name.
    const std::vector<Case> cases{
        {"no room", world.alice, {{"msgType", 1}, {"content", "hi"}}, 40003, "roomId"},
        {"room as text", world.alice, {{"roomId", "x"}, {"msgType", 1}, {"content", "hi"}}, 40003, "roomId"},
        {"no type", world.alice, {{"roomId", world.group}, {"content", "hi"}}, 40003, "msgType"},
        {"service-made type",
         world.alice,
         {{"roomId", world.group}, {"msgType", 2}, {"content", "x"}},
         40003,
         "msgType"},
        {"blank text",
         world.alice,
         {{"roomId", world.group}, {"msgType", 1}, {"content", "  \n"}},
         40003,
         "content"},
        {"text too long",
         world.alice,
         {{"roomId", world.group}, {"msgType", 1}, {"content", std::string(2049, 'a')}},
         40003,
         "2048"},
        {"body not an object",
         world.alice,
         {{"roomId", world.group}, {"msgType", 1}, {"content", "a"}, {"body", 1}},
         40003,
         "body"},
        {"client id too long",
         world.alice,
         {{"roomId", world.group}, {"msgType", 1}, {"content", "a"}, {"clientId", std::string(65, 'c')}},
         40003,
         "clientId"},
        {"image without key",
         world.alice,
         {{"roomId", world.group}, {"msgType", 3}, {"body", {{"width", 1}}}},
         40003,
         "body.url"},
        {"image of somebody else",
         world.alice,
         {{"roomId", world.group}, {"msgType", 3}, {"body", {{"url", "image/demo/mountain.png"}}}},
         40003,
         "body.url"},
        {"file without name",
         world.alice,
         {{"roomId", world.group}, {"msgType", 4}, {"body", {{"url", "file/demo/notes.txt"}}}},
         40003,
         "body.fileName"},
        {"reply from another room", world.alice, text(world.group, {{"replyMsgId", otherRoomMessage}}), 40003,
         "replyMsgId"},
        {"asking a person as a robot",
         world.alice,
         {{"roomId", world.aiRoom}, {"msgType", 9}, {"content", "?"}, {"body", {{"userIds", {world.bobId}}}}},
         40003,
         "userIds"},
        {"unknown room", world.alice, text(999999), 20002, ""},
        {"not a member", world.carol, text(world.aliceBob), 40006, ""},
        {"no longer a friend", world.carol, text(world.aliceCarol), 40006, "好友"},
        {"muted member", world.carol, text(world.group), 40006, "禁言"},
        {"notice by an admin",
         world.bob,
         {{"roomId", world.group}, {"msgType", 13}, {"content", "通知"}, {"body", {{"noticeAll", 1}}}},
         40006,
         ""},
        {"notice outside a group",
         world.alice,
         {{"roomId", world.aliceBob}, {"msgType", 13}, {"content", "通知"}},
         40003,
         "msgType"},
    };
    for (const auto& c : cases) {
        const auto reply = world.send(c.token, c.form);
        EXPECT_EQ(reply["code"], c.code) << c.name << ": " << reply.dump();
        // An empty expected text is found at position 0, so those cases check the code alone.
        EXPECT_NE(reply["message"].get<std::string>().find(c.message), std::string::npos)
            << c.name << ": " << reply.dump();
    }
    // The owner and admins still speak in a muted group; the owner posts notices.
    EXPECT_EQ(world.send(world.bob, text(world.group))["code"], 20000);
    // The same kind of notice that Bob was refused as an admin is accepted from Alice, the owner.
    EXPECT_EQ(world.send(world.alice, {{"roomId", world.group},
                                       {"msgType", 13},
                                       {"content", "周六集合"},
                                       {"body", {{"noticeAll", 1}}}})["code"],
              20000);
}

// The send path keeps its statements prepared: each check must still read the state of that moment.
TEST_F(ChatMessageTest, EveryCheckSeesAChangeOnTheVeryNextSend) {
    // Sends without a client id, so each call is a new message and cannot be answered with one
    // stored earlier.
    const auto sends = [&](const std::string& token, std::int64_t room) {
        return world.send(token, ChatWorld::text(room, "还在吗"))["code"].get<int>();
    };
    const auto carol = std::to_string(world.carolId);
    const auto alice = std::to_string(world.aliceId);
    // A successful send comes before each change, so the refusal that follows can only be the
    // effect of that change.
    ASSERT_EQ(sends(world.carol, world.group), 20000);
    // The state is changed by SQL and not through an API request, and the next send must already
    // notice it.
    world.service.exec("UPDATE group_rooms SET mute_flag = 1 WHERE room_id = " + std::to_string(world.group));
    EXPECT_EQ(sends(world.carol, world.group), 40006) << "muted";
    // The mute is lifted and a send succeeds before the membership goes. Otherwise the next 40006
    // could still come from the mute.
    world.service.exec("UPDATE group_rooms SET mute_flag = 0 WHERE room_id = " + std::to_string(world.group));
    ASSERT_EQ(sends(world.carol, world.group), 20000);
    world.service.exec("DELETE FROM room_members WHERE room_id = " + std::to_string(world.group) +
                       " AND user_id = " + carol);
    EXPECT_EQ(sends(world.carol, world.group), 40006) << "removed from the group";

    ASSERT_EQ(sends(world.alice, world.aliceCarol), 20000);
    // Removes only the sender's own row of the friendship; Carol's row towards Alice is left
    // alone, and the send is refused all the same.
    world.service.exec("DELETE FROM friendships WHERE user_id = " + alice + " AND friend_id = " + carol);
    EXPECT_EQ(sends(world.alice, world.aliceCarol), 40006) << "no longer a friend";

    ASSERT_EQ(sends(world.bob, world.aliceBob), 20000);
    // Ends Bob's session through the API. The code is then 40007 and not 40006, which separates a
    // dead token from a missing right.
    ASSERT_EQ(world.service.call("DELETE", "/api/user/exit", world.bob)["code"], 20000);
    EXPECT_EQ(sends(world.bob, world.aliceBob), 40007) << "signed out";
}

// Sends one text with two links, two mentions and a reply, and checks what the service derives
// from them for the stored body.
TEST_F(ChatMessageTest, TextBodiesCarryLinksMentionsOfMembersAndReplies) {
    const auto original = sendText(world.bob, world.aliceBob, "山顶见");
    // The comma after the first link and the full-width stop after the second are not part of the
    // links, as the expected map below shows. The second link has no scheme and still counts.
    json form =
        ChatWorld::text(world.aliceBob, "@Bob @Carol 看 https://example.com/a?b=1, 和 www.example.org。");
    form["body"] = {{"mentionList",
                     {{{"uid", std::to_string(world.bobId)}, {"displayName", "@Bob"}},
                      {{"uid", std::to_string(world.carolId)}, {"displayName", "@Carol"}}}},
                    {"replyMsgId", original}};
    const auto reply = world.send(world.alice, form);
    ASSERT_EQ(reply["code"], 20000) << reply.dump();
    const auto& body = reply["data"]["message"]["body"];
    // Each link is keyed by its exact text, query included, with the same text as its url.
    EXPECT_EQ(body["urlContentMap"],
              (json{{"https://example.com/a?b=1", {{"url", "https://example.com/a?b=1"}}},
                    {"www.example.org", {{"url", "www.example.org"}}}}));
    // Carol is not in this room.
    EXPECT_EQ(body["mentionList"], (json{{{"uid", std::to_string(world.bobId)}, {"displayName", "@Bob"}}}));
    // The service fills in the author, type and text of the quoted message from the id alone. The
    // gap is 0 here because the reply follows the quoted message directly.
    EXPECT_EQ(body["reply"], (json{{"id", original},
                                   {"uid", std::to_string(world.bobId)},
                                   {"nickName", "Bob"},
                                   {"type", 1},
                                   {"canCallback", 1},
                                   {"gapCount", 0},
                                   {"body", "山顶见"}}));
}

// Covers both ways a client id can repeat: retries after the message is stored, and first sends
// that race each other. A socket opened beforehand shows how many pushes reached Bob.
TEST_F(ChatMessageTest, TheSameClientIdStoresOneMessageAndPushesItOnce) {
    auto bob = world.service.connectPush(world.bob);
    const auto form = ChatWorld::text(world.aliceBob, "只发一次", "temp_42_7");
    // Completes before the threads start, so the eight repeats below must return this record
    // unchanged.
    const auto first = world.send(world.alice, form);
    ASSERT_EQ(first["code"], 20000);
    std::vector<json> replies(8);
    std::vector<std::thread> threads;
    // Each thread fills its own element of a vector that keeps its size, so the answers need no
    // lock.
    for (auto& reply : replies)
        threads.emplace_back([&] { reply = world.send(world.alice, form); });
    for (auto& thread : threads)
        thread.join();
    for (const auto& reply : replies)
        EXPECT_EQ(reply["data"], first["data"]);
    // Concurrent first sends of another id also end in one record.
    const auto racing = ChatWorld::text(world.aliceBob, "并发", "temp_43_1");
    // Allowed only after the joins, since destroying a thread that is still joinable ends the
    // program.
    threads.clear();
    for (auto& reply : replies)
        threads.emplace_back([&] { reply = world.send(world.alice, racing); });
    for (auto& thread : threads)
        thread.join();
    for (const auto& reply : replies)
        EXPECT_EQ(reply["data"]["message"]["id"], replies.front()["data"]["message"]["id"]);

    // A later message that marks the end of the reading. A second push of either earlier message
    // sent before it would be collected, and the test needs no timeout to decide that no more are
    // coming.
    sendText(world.alice, world.aliceBob, "marker");
    std::vector<std::string> pushed;
    for (;;) {
        const auto record = nextPush(*bob, kMessagePush);
        if (record["message"]["content"] == "marker")
            break;
        // A record without a client id adds an empty string and so still fails the comparison. Of
        // the 1 + 8 + 8 sends with a client id, exactly two pushes may remain.
        pushed.push_back(record.value("clientId", ""));
    }
    EXPECT_EQ(pushed, (std::vector<std::string>{"temp_42_7", "temp_43_1"}));
}

// The demo history also shows every kind the timeline draws, and each object it names can be fetched.
TEST_F(ChatMessageTest, PagesWalkTheWholeHistoryNewestFirstWithoutGapsOrRepeats) {
    std::vector<std::int64_t> ids;
    std::set<int> kinds;
    std::map<std::string, std::size_t> objectKeys;
    std::set<std::string> bodyParts;
    json current = page(world.alice, world.aliceBob);
    ASSERT_EQ(current["list"].size(), 20u);
    for (;;) {
        std::vector<std::int64_t> pageIds;
        for (const auto& record : current["list"]) {
            const auto& message = record["message"];
            pageIds.push_back(message["id"]);
            kinds.insert(message["type"].get<int>());
            // A message may have no body, as a recalled one does, so an empty object stands in and
            // the lookups below find nothing.
            const auto body = message.value("body", json::object());
            // Pairs each media field with the field that states its size. A missing size is kept
            // as 0, which later skips the size comparison but not the download. An object named by
            // several messages is fetched once.
            for (const auto& [field, size] : {std::pair{"url", "size"}, std::pair{"thumbUrl", "thumbSize"}})
                if (body.contains(field))
                    objectKeys[body[field].get<std::string>()] = body.value(size, std::size_t{0});
            for (const auto* part : {"mentionList", "reply", "urlContentMap"})
                if (body.contains(part))
                    bodyParts.insert(part);
        }
        // The pages run from new to old, but the messages inside a page run from old to new.
        EXPECT_TRUE(std::is_sorted(pageIds.begin(), pageIds.end()));
        if (!ids.empty() && !pageIds.empty()) {
            // The newest id of this page must lie below the oldest id gathered so far. With pages
            // 41 to 60 and then 21 to 40, for example, 40 is compared with 41.
            EXPECT_LT(pageIds.back(), ids.front());
        }
        // Older pages go in front, so the whole list stays ascending and a repeated id would end
        // up next to its twin, where adjacent_find looks for it.
        ids.insert(ids.begin(), pageIds.begin(), pageIds.end());
        if (current["isLast"])
            break;
        current = page(world.alice, world.aliceBob, current["cursor"]);
    }
    // At 20 messages a page this takes at least three pages, so a cursor taken from a later page
    // is exercised too.
    EXPECT_GE(ids.size(), 60u);
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    for (const int kind : {kText, kRecall, kImage, kFile, kSound, kVideo})
        EXPECT_TRUE(kinds.contains(kind)) << "no message of type " << kind;
    // Only these three names can enter the set, so equality means that each occurred at least
    // once.
    EXPECT_EQ(bodyParts, (std::set<std::string>{"mentionList", "reply", "urlContentMap"}));
    for (const auto& [key, size] : objectKeys) {
        // The key from the message is used directly as the path below /oss/, and no token is
        // passed.
        const auto object = world.service.get("/oss/" + key);
        EXPECT_EQ(object.status, 200) << key;
        EXPECT_FALSE(object.body.empty()) << key;
        // The sizes the messages state are those of the stored media.
        if (size != 0) {
            EXPECT_EQ(object.body.size(), size) << key;
        }
    }

    // Carol is not in this room, so reading is refused with the same code as sending. A room id
    // that is not a number is a form error instead.
    const auto refused = world.service.call(
        "GET", "/api/chat/message/page?roomId=" + std::to_string(world.aliceBob), world.carol);
    EXPECT_EQ(refused["code"], 40006);
    EXPECT_EQ(world.service.call("GET", "/api/chat/message/page?roomId=abc", world.alice)["code"], 40003);
}

// Checks who may recall a message, what each side sees afterwards, and that the right ends with
// time.
TEST_F(ChatMessageTest, RecallIsTheSendersWithinFiveMinutesAndShowsAsANoticeToEachViewer) {
    auto alice = world.service.connectPush(world.alice);
    const auto id = sendText(world.bob, world.aliceBob, "说错了");
    const auto path = "/api/chat/message/recall/" + std::to_string(world.aliceBob) + "/" + std::to_string(id);
    // Alice tries before Bob does, because after a recall the message no longer counts as one that
    // can be recalled and the answer would not show her missing right.
    EXPECT_EQ(world.service.call("PUT", path, world.alice)["code"], 40006);
    ASSERT_EQ(world.service.call("PUT", path, world.bob)["code"], 20000);
    EXPECT_EQ(nextPush(*alice, kRecallPush), (json{{"roomId", world.aliceBob}, {"msgId", id}}));
    // A second recall is answered with 20002, not with success.
    EXPECT_EQ(world.service.call("PUT", path, world.bob)["code"], 20002);

    // The same stored message reads differently per viewer: Alice sees Bob's name, while Bob sees
    // the first person. The original body must be gone from the record.
    const auto forAlice = seen(world.alice, world.aliceBob, id);
    EXPECT_EQ(forAlice["message"]["type"], 2);
    EXPECT_EQ(forAlice["message"]["content"], "\"Bob\"撤回了一条消息");
    EXPECT_FALSE(forAlice["message"].contains("body"));
    EXPECT_EQ(seen(world.bob, world.aliceBob, id)["message"]["content"], "我撤回了一条消息");
    EXPECT_EQ(world.contact(world.alice, world.aliceBob)["text"], "\"Bob\"撤回了一条消息");

    const auto late = sendText(world.bob, world.aliceBob, "太迟了");
    // Five minutes are 300000 milliseconds, so this moves the service's clock just past the limit
    // without a real wait.
    world.service.advance(std::chrono::milliseconds(300001));
    EXPECT_EQ(world.service.call("PUT",
                                 "/api/chat/message/recall/" + std::to_string(world.aliceBob) + "/" +
                                     std::to_string(late),
                                 world.bob)["code"],
              40006);
}

// Deleting uses the recall path with the DELETE method and depends on the role in the group, not
// on who wrote the message.
TEST_F(ChatMessageTest, OwnersAndAdminsDeleteGroupMessagesAndTheNoticeNamesTheDeleter) {
    auto carol = world.service.connectPush(world.carol);
    const auto id = sendText(world.carol, world.group, "广告");
    const auto path = "/api/chat/message/recall/" + std::to_string(world.group) + "/" + std::to_string(id);
    // Carol wrote the message but is an ordinary member, so even her own message is refused here.
    // Bob can delete it as an admin.
    EXPECT_EQ(world.service.call("DELETE", path, world.carol)["code"], 40006);
    ASSERT_EQ(world.service.call("DELETE", path, world.bob)["code"], 20000);
    // Unlike a recall push, this one carries the deleter's id, since the deleter need not be the
    // author.
    EXPECT_EQ(nextPush(*carol, kDeletePush),
              (json{{"roomId", world.group}, {"msgId", id}, {"deleteUid", std::to_string(world.bobId)}}));
    EXPECT_EQ(seen(world.bob, world.group, id)["message"]["content"], "我删除了一条消息");
    // A deleted message becomes type 10, which keeps it apart from a recalled one of type 2.
    EXPECT_EQ(seen(world.carol, world.group, id)["message"]["content"], "\"Bob\"删除了一条成员消息");
    EXPECT_EQ(seen(world.carol, world.group, id)["message"]["type"], 10);
    // Private rooms have no managers.
    const auto own = sendText(world.alice, world.aliceBob, "私聊");
    // Alice is refused on her own message, because a private room gives nobody the role that
    // deleting requires.
    EXPECT_EQ(world.service.call("DELETE",
                                 "/api/chat/message/recall/" + std::to_string(world.aliceBob) + "/" +
                                     std::to_string(own),
                                 world.alice)["code"],
              40006);
}

// Builds a summary from two people's reactions, takes one back, and compares the answer, the push
// and the stored record.
TEST_F(ChatMessageTest, ReactionsTogglePerUserAndEveryMemberGetsTheWholeSummary) {
    auto bob = world.service.connectPush(world.bob);
    const auto id = sendText(world.carol, world.group, "周六爬山！");
    const auto path = "/api/chat/message/msg/" + std::to_string(world.group) + "/reaction";
    // The same request adds a reaction or removes it, depending on whether this user already has
    // that kind on the message.
    const auto react = [&](const std::string& token, const std::string& kind) {
        return world.service.call("PUT", path, token, {{"msgId", id}, {"emojiType", kind}});
    };
    ASSERT_EQ(react(world.alice, "thumbs_up")["code"], 20000);
    ASSERT_EQ(react(world.bob, "thumbs_up")["code"], 20000);
    const auto reply = react(world.bob, "fire");
    // JSON arrays compare in order, so this also checks that kinds and users appear in the order
    // in which they first reacted.
    const json both{{{"emojiType", "thumbs_up"},
                     {"count", 2},
                     {"userIds", {std::to_string(world.aliceId), std::to_string(world.bobId)}}},
                    {{"emojiType", "fire"}, {"count", 1}, {"userIds", {std::to_string(world.bobId)}}}};
    EXPECT_EQ(reply["data"]["reactions"], both);
    // Taking one back.
    EXPECT_EQ(react(world.alice, "thumbs_up")["data"]["reactions"][0]["count"], 1);
    json last;
    // Four changes were made: Alice's thumbs_up, Bob's thumbs_up, his fire, and Alice's
    // withdrawal. Each produces a push, so the fourth one holds the final state.
    for (int i = 0; i < 4; ++i)
        last = nextPush(*bob, kReactionPush);
    EXPECT_EQ(last["roomId"], world.group);
    EXPECT_EQ(last["msgId"], id);
    // After the withdrawal only Bob is left under thumbs_up, and the entry keeps its first place.
    EXPECT_EQ(last["reactions"][0]["userIds"], json{std::to_string(world.bobId)});
    // Carol did not react herself, yet her page must show the same summary that was pushed to Bob.
    EXPECT_EQ(seen(world.carol, world.group, id)["message"]["reactions"], last["reactions"]);

    // An unknown reaction kind and a missing message id are both form errors.
    EXPECT_EQ(react(world.alice, "unicorn")["code"], 40003);
    EXPECT_EQ(world.service.call("PUT", path, world.alice, {{"emojiType", "fire"}})["code"], 40003);
    // The message is Carol's own, but the path names a room she does not belong to, and that
    // decides the refusal.
    EXPECT_EQ(world.service.call("PUT",
                                 "/api/chat/message/msg/" + std::to_string(world.aliceBob) + "/reaction",
                                 world.carol, {{"msgId", id}, {"emojiType", "fire"}})["code"],
              40006);
}

} // namespace
