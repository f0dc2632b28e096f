// Conversations: the list in the client's order, detail, hiding and restoring, pin and do-not-disturb with
// their pushes, the member and robot lists, and unread counts that stay right under concurrency.
#include "chat_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace lumivale::test;
using nlohmann::json;

namespace {

// The push that a pin change sends to the user's other connections.
constexpr int kPinPush = 10;
// The push that a do-not-disturb change sends to them.
constexpr int kContactInfoPush = 12;

class ChatContactTest : public ::testing::Test {
protected:
    // Adds the /api prefix and returns the whole answer, so callers pick the code or the data.
    json call(std::string_view method, const std::string& path, const std::string& token) {
        return world.service.call(method, "/api" + path, token);
    }

    ChatWorld world;
};

TEST_F(ChatContactTest, TheListIsPinnedFirstThenByActivityAndPagesByCursor) {
    // Makes the room with Bob the most recently active one, which fixes its place right behind the
    // pinned group.
    world.send(world.bob, ChatWorld::text(world.aliceBob, "最新的消息"));
    std::vector<json> all;
    std::string cursor;
    // With two entries per page, four conversations need at least two requests. The cursor is
    // passed back just as it came until the server marks the last page.
    for (;;) {
        const auto page =
            call("GET", "/chat/contact/page?pageSize=2" + (cursor.empty() ? "" : "&cursor=" + cursor),
                 world.alice)["data"];
        for (const auto& record : page["list"])
            all.push_back(record);
        if (page["isLast"])
            break;
        cursor = page["cursor"];
    }
    // An entry repeated or dropped where two pages meet would change this number.
    ASSERT_EQ(all.size(), 4u);
    // The seed pins the group; the private room with Bob has the newest message.
    EXPECT_EQ(all[0]["roomId"], world.group);
    EXPECT_GT(all[0]["pinTime"].get<std::int64_t>(), 0);
    EXPECT_EQ(all[1]["roomId"], world.aliceBob);
    // Starts at 2, so the first comparison is between entries 1 and 2. Entry 0 is left out because
    // its pin outranks its activity time.
    for (std::size_t i = 2; i < all.size(); ++i)
        EXPECT_GE(all[i - 1]["activeTime"].get<std::int64_t>(), all[i]["activeTime"].get<std::int64_t>());

    const auto& group = all[0];
    EXPECT_EQ(group["member"]["role"], 1);
    EXPECT_EQ(group["roomGroup"]["muteFlag"], 0);
    EXPECT_EQ(group["roomGroup"]["detail"]["invitePermission"], 0);
    EXPECT_EQ(group["selfExist"], 1);
    const auto& bob = all[1];
    EXPECT_EQ(bob["type"], 2);
    EXPECT_EQ(bob["name"], "Bob");
    // User ids are sent as strings, while room ids are compared as numbers.
    EXPECT_EQ(bob["targetUid"], std::to_string(world.bobId));
    EXPECT_EQ(bob["text"], "最新的消息");
    EXPECT_EQ(bob["unreadCount"], 1);

    for (const auto* bad : {"pageSize=0", "pageSize=101", "pageSize=x", "cursor=a'b", "type=4"})
        EXPECT_EQ(call("GET", std::string("/chat/contact/page?") + bad, world.alice)["code"], 40003) << bad;
}

TEST_F(ChatContactTest, AHiddenConversationIsGoneUntilRestoredOrANewMessageArrives) {
    const auto room = std::to_string(world.aliceBob);
    ASSERT_EQ(call("DELETE", "/chat/contact/" + room, world.alice)["code"], 20000);
    // Hiding twice is refused: for Alice the conversation no longer exists, and the lookups by
    // friend and by room below agree.
    EXPECT_EQ(call("DELETE", "/chat/contact/" + room, world.alice)["code"], 20002);
    EXPECT_EQ(call("GET", "/chat/contact/self/" + std::to_string(world.bobId), world.alice)["code"], 20002);
    EXPECT_EQ(call("GET", "/chat/contact/self/room/" + room, world.alice)["code"], 20002);
    // History stays.
    EXPECT_FALSE(call("GET", "/chat/message/page?roomId=" + room, world.alice)["data"]["list"].empty());

    const auto restored =
        call("PUT", "/chat/contact/friend/restore/" + std::to_string(world.bobId), world.alice);
    ASSERT_EQ(restored["code"], 20000);
    // The restore is asked for by the friend's user id, yet it brings back the same room, not a
    // new one.
    EXPECT_EQ(restored["data"]["roomId"], world.aliceBob);
    EXPECT_EQ(call("GET", "/chat/contact/self/" + std::to_string(world.bobId), world.alice)["data"]["roomId"],
              world.aliceBob);

    // Hidden once more so that this time the message alone has to bring it back. Its unread count
    // is then 1, for that message.
    ASSERT_EQ(call("DELETE", "/chat/contact/" + room, world.alice)["code"], 20000);
    world.send(world.bob, ChatWorld::text(world.aliceBob, "还在吗"));
    EXPECT_EQ(world.contact(world.alice, world.aliceBob)["unreadCount"], 1);

    // Restoring needs the friendship or the membership.
    EXPECT_EQ(call("PUT", "/chat/contact/friend/restore/999999", world.alice)["code"], 40006);
    // Takes Carol's memberships away directly in the database. She can no longer restore the
    // group, but her entry for it can still be read, with selfExist at 0.
    world.service.exec("DELETE FROM room_members WHERE user_id = " + std::to_string(world.carolId));
    EXPECT_EQ(call("PUT", "/chat/contact/group/restore/" + std::to_string(world.group), world.carol)["code"],
              40006);
    EXPECT_EQ(world.contact(world.carol, world.group)["selfExist"], 0);
    // Alice is a member of this group, so the refusal is about the kind of room: this lookup does
    // not take groups.
    EXPECT_EQ(call("GET", "/chat/contact/self/room/" + std::to_string(world.group), world.alice)["code"],
              40003);
    EXPECT_EQ(call("GET", "/chat/contact/0", world.alice)["code"], 40003);
}

TEST_F(ChatContactTest, PinAndDoNotDisturbAnswerAndReachTheUsersOtherDevices) {
    // Connected before the change, so that the push has somewhere to arrive.
    auto other = world.service.connectPush(world.alice);
    const auto room = std::to_string(world.aliceCarol);
    const auto pinned = call("PUT", "/chat/contact/pin/" + room + "/1", world.alice)["data"];
    EXPECT_GT(pinned["pinTime"].get<std::int64_t>(), 0);
    // The push must equal the answer to the request, so the other device ends up with the same
    // state as the one that asked.
    EXPECT_EQ(nextPush(*other, kPinPush), pinned);
    EXPECT_EQ(call("PUT", "/chat/contact/pin/" + room + "/0", world.alice)["data"]["pinTime"], 0);

    const auto shielded = call("PUT", "/chat/contact/notice/shield/" + room + "/0", world.alice)["data"];
    EXPECT_EQ(shielded, (json{{"roomId", world.aliceCarol}, {"shieldStatus", 0}, {"noticeStatus", 0}}));
    EXPECT_EQ(nextPush(*other, kContactInfoPush), shielded);
    EXPECT_EQ(world.contact(world.alice, world.aliceCarol)["shieldStatus"], 0);

    EXPECT_EQ(call("PUT", "/chat/contact/pin/" + room + "/2", world.alice)["code"], 40003);
    // Carol is not part of the room between Alice and Bob and gets the same code as for a
    // conversation that does not exist.
    EXPECT_EQ(call("PUT", "/chat/contact/pin/" + std::to_string(world.aliceBob) + "/1", world.carol)["code"],
              20002);
}

TEST_F(ChatContactTest, MemberAndRobotListsAreForMembersOnly) {
    const auto members =
        call("GET", "/chat/room/group/member/list/" + std::to_string(world.group), world.carol);
    ASSERT_EQ(members["code"], 20000);
    ASSERT_EQ(members["data"].size(), 3u);
    // The order matters here: Alice with role 1 comes first, then the member with role 2, then
    // Carol.
    EXPECT_EQ(members["data"][0]["userId"], std::to_string(world.aliceId));
    EXPECT_EQ(members["data"][0]["role"], 1);
    EXPECT_EQ(members["data"][1]["role"], 2);
    EXPECT_EQ(members["data"][2]["username"], "carol_demo");
    const auto robots = call("GET", "/chat/ai/robot/list/" + std::to_string(world.group), world.carol);
    ASSERT_EQ(robots["code"], 20000);
    EXPECT_EQ(robots["data"][0]["nickname"], "岚AI");

    // Carol could read both lists a moment ago, so the refusals below follow from the lost
    // membership alone.
    world.service.exec("DELETE FROM room_members WHERE user_id = " + std::to_string(world.carolId));
    EXPECT_EQ(call("GET", "/chat/room/group/member/list/" + std::to_string(world.group), world.carol)["code"],
              40006);
    EXPECT_EQ(call("GET", "/chat/ai/robot/list/" + std::to_string(world.group), world.carol)["code"], 40006);
    // Alice belongs to this room, but it is a private one, so there is no group to list.
    EXPECT_EQ(
        call("GET", "/chat/room/group/member/list/" + std::to_string(world.aliceBob), world.alice)["code"],
        20002);
}

TEST_F(ChatContactTest, UnreadCountsStayExactWhileSendsAndReadsRace) {
    constexpr int kPerSender = 40;
    const auto readPath = "/chat/message/msg/read/" + std::to_string(world.group);
    // Brings Carol's unread count to zero, so that the total checked later contains only the
    // messages sent here.
    call("PUT", readPath, world.carol);
    std::atomic<bool> sending{true};
    std::vector<std::thread> threads;
    for (const auto* token : {&world.alice, &world.bob})
        threads.emplace_back([&, token] {
            for (int i = 0; i < kPerSender; ++i)
                world.send(*token, ChatWorld::text(world.group, std::to_string(i)));
        });
    // Alice reads all along; her own messages never count for her.
    std::thread reader([&] {
        while (sending)
            call("PUT", readPath, world.alice);
    });
    for (auto& thread : threads)
        thread.join();
    // Cleared only after both senders have been joined, so the reads overlap the sending to its
    // end. Joining the reader before this would wait forever.
    sending = false;
    reader.join();

    // Carol sent nothing and read nothing since the start, so all 2 * 40 = 80 messages count for
    // her.
    EXPECT_EQ(world.contact(world.carol, world.group)["unreadCount"], 2 * kPerSender);
    // Only an upper bound is possible for Alice: her own 40 do not count, and how many of Bob's 40
    // came after her last read depends on timing.
    EXPECT_LE(world.contact(world.alice, world.group)["unreadCount"].get<int>(), kPerSender);
    // One read after the race must reset the count completely. Three more messages then give
    // exactly 3, where any leftover from the race would show.
    ASSERT_EQ(call("PUT", readPath, world.alice)["code"], 20000);
    for (int i = 0; i < 3; ++i)
        world.send(world.bob, ChatWorld::text(world.group, "after"));
    EXPECT_EQ(world.contact(world.alice, world.group)["unreadCount"], 3);
    EXPECT_EQ(call("PUT", "/chat/message/msg/read/999999", world.alice)["code"], 20002);
}

} // namespace
