// Friend applications: who is told, repeated applications, accepting once (friendship, private room and
// both conversations), rejecting, robots and crossed applications accepting at once, and deleting a
// friend with the conversation's later restore.
#include "friend_fixture.h"

#include <gtest/gtest.h>

using namespace lumivale::test;
using nlohmann::json;

namespace {

// Drives the friend application routes over a SocialWorld in which SetUp has just ended the
// friendship of Alice and Carol, while Carol and Bob remain friends. The small helpers each wrap
// one route: apply() sends an application, received() lists them, unread() counts them and
// isFriend() asks for the result. Tests check both the answers and the pushes, so a socket must be
// connected before the request whose push it should get. The order of helper calls matters,
// because received() changes what unread() returns afterwards.
class FriendApplyTest : public ::testing::Test {
protected:
    // Alice and Carol stop being friends, so Carol can apply again.
    void SetUp() override {
        // The data field is 1 when a friendship was removed. A failure here is fatal, and the test
        // body is then not run.
        ASSERT_EQ(world.call("DELETE", friendPath(world.carolId), world.alice)["data"], 1);
    }

    static std::string friendPath(std::int64_t userId) {
        return "/chat/user/friend/" + std::to_string(userId);
    }

    // The target goes out as a string, while the validation table below sends numbers; the service
    // takes both forms.
    json apply(const std::string& token, std::int64_t target, const std::string& msg) const {
        return world.call("POST", "/chat/user/friend/apply", token,
                          {{"targetUid", std::to_string(target)}, {"msg", msg}});
    }

    // Asks about a single id, so the answer is the first entry of checkedList. It is seen from the
    // token's owner, which is why some tests ask from both sides.
    int isFriend(const std::string& token, std::int64_t other) const {
        return world.call("POST", "/chat/user/friend/check", token,
                          {{"uidList", {other}}})["data"]["checkedList"][0]["isFriend"];
    }

    // Reading the count does not mark anything as read; repeated calls agree until an application
    // arrives or the list is opened.
    std::int64_t unread(const std::string& token) const {
        return world.call("GET", "/chat/user/friend/apply/unread", token)["data"]["unReadCount"];
    }

    // The applications the user received, newest first (listing marks them read).
    json received(const std::string& token) const {
        return world.call("GET", "/chat/user/friend/apply/page?page=1&size=10", token)["data"]["records"];
    }

    SocialWorld world;
};

TEST_F(FriendApplyTest, OnlyTheTargetIsToldAndListingMarksApplicationsRead) {
    auto alice = world.service.connectPush(world.alice);
    auto bob = world.service.connectPush(world.bob);
    // The baseline matters: later counts in this test build on this one application, giving 2
    // after Carol's.
    ASSERT_EQ(unread(world.alice), 1) << "the demo world's pending application";

    ASSERT_EQ(apply(world.carol, world.aliceId, "我是 Carol")["code"], 20000);
    const auto told = world.pushes(*alice, world.aliceId, SocialWorld::kApplyPush);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0]["uid"], std::to_string(world.carolId));
    EXPECT_EQ(told[0]["fromUser"]["nickName"], "Carol");
    EXPECT_EQ(told[0]["message"]["content"], "我是 Carol");
    // Bob is a friend of both, yet an application between the other two is not pushed to him.
    EXPECT_TRUE(world.pushes(*bob, world.bobId, SocialWorld::kApplyPush).empty());
    EXPECT_EQ(unread(world.alice), 2);

    const auto first = received(world.alice);
    ASSERT_EQ(first.size(), 2u);
    // Carol's application is the newer of the two, so it is at index 0 and the demo world's is at
    // index 1.
    EXPECT_EQ(first[0]["userId"], std::to_string(world.carolId));
    EXPECT_EQ(first[0]["user"]["nickName"], "Carol");
    EXPECT_EQ(first[0]["msg"], "我是 Carol");
    EXPECT_EQ(first[0]["status"], 0);
    // The list call just above took the count from 2 to 0.
    EXPECT_EQ(unread(world.alice), 0);

    // Applying again while pending refreshes the one application and makes it unread again.
    ASSERT_EQ(apply(world.carol, world.aliceId, "还是我")["code"], 20000);
    // Only the refreshed application counts as unread, so the value is 1 and not 2.
    EXPECT_EQ(unread(world.alice), 1);
    const auto again = received(world.alice);
    // Still two entries, and the same applyId below: the second request updated the pending row
    // instead of adding a third.
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0]["applyId"], first[0]["applyId"]);
    EXPECT_EQ(again[0]["msg"], "还是我");
    EXPECT_TRUE(received(world.carol).empty()) << "the applicant receives nothing";
}

TEST_F(FriendApplyTest, AcceptingOnceMakesFriendsInTheirOldRoomAndGreetsBothSides) {
    apply(world.carol, world.aliceId, "我是 Carol");
    // The id is learned by listing as Alice, since the test does not take it from the answer to
    // the application.
    const auto applyId = received(world.alice)[0]["applyId"];
    // The sockets are opened after the application, so the pushes they collect come from the
    // acceptance and what follows.
    auto alice = world.service.connectPush(world.alice);
    auto carol = world.service.connectPush(world.carol);
    auto bob = world.service.connectPush(world.bob);
    // Neither attempt may change the application. If one of them did, Alice's own acceptance below
    // would not return 20000.
    EXPECT_EQ(world.code("PUT", "/chat/user/friend/apply", world.bob, {{"applyId", applyId}}), 20002);
    EXPECT_EQ(world.code("PUT", "/chat/user/friend/apply", world.carol, {{"applyId", applyId}}), 20002)
        << "the applicant cannot accept";

    ASSERT_EQ(world.code("PUT", "/chat/user/friend/apply", world.alice, {{"applyId", applyId}}), 20000);
    // Once accepted, the application is closed to both actions: a second acceptance and a
    // rejection each get 20001.
    EXPECT_EQ(world.code("PUT", "/chat/user/friend/apply", world.alice, {{"applyId", applyId}}), 20001);
    EXPECT_EQ(world.code("DELETE", "/chat/user/friend/apply", world.alice, {{"applyId", applyId}}), 20001);
    EXPECT_EQ(received(world.alice)[0]["status"], 1);
    EXPECT_EQ(isFriend(world.alice, world.carolId), 1);
    EXPECT_EQ(isFriend(world.carol, world.aliceId), 1);

    // The same check runs for both sides, as each of them has to receive the greeting on a socket
    // of their own.
    for (const auto& [socket, id] :
         {std::pair{alice.get(), world.aliceId}, std::pair{carol.get(), world.carolId}}) {
        const auto greeted = world.pushes(*socket, id, SocialWorld::kMessagePush);
        // Exactly one message each. Two would mean that the repeated acceptance had greeted them
        // again.
        ASSERT_EQ(greeted.size(), 1u) << id;
        EXPECT_EQ(greeted[0]["message"]["roomId"], world.aliceCarol) << "the earlier room, with its history";
        EXPECT_EQ(greeted[0]["message"]["type"], 8);
    }
    EXPECT_TRUE(world.pushes(*bob, world.bobId, SocialWorld::kMessagePush).empty());
    EXPECT_EQ(world.call("GET", "/chat/contact/self/" + std::to_string(world.carolId),
                         world.alice)["data"]["selfExist"],
              1);
    // Carol can write to the old room again, so the room is usable and not merely listed.
    EXPECT_EQ(world.send(world.carol, ChatWorld::text(world.aliceCarol, "又是好友了"))["code"], 20000);
}

TEST_F(FriendApplyTest, ApplicationsAreCheckedBeforeAnythingIsStored) {
    // All rows are sent as Carol. Bob serves for the "already friends" row because only her
    // friendship with Alice was ended. The greeting of 51 characters is one over the limit, and
    // the one made of two spaces counts as empty.
    const struct {
        const char* name;
        json body;
        int code;
    } cases[] = {
        {"to oneself", {{"targetUid", world.carolId}, {"msg", "hi"}}, 40003},
        {"without a greeting", {{"targetUid", world.aliceId}, {"msg", "  "}}, 40003},
        {"greeting over 50 characters", {{"targetUid", world.aliceId}, {"msg", std::string(51, 'x')}}, 40003},
        {"without a target", {{"msg", "hi"}}, 40003},
        {"target not an id", {{"targetUid", "alice"}, {"msg", "hi"}}, 40003},
        {"unknown user", {{"targetUid", 99999999}, {"msg", "hi"}}, 20003},
        {"already friends", {{"targetUid", world.bobId}, {"msg", "hi"}}, 20001},
    };
    for (const auto& c : cases)
        EXPECT_EQ(world.code("POST", "/chat/user/friend/apply", world.carol, c.body), c.code) << c.name;
    // Four rows were aimed at or near Alice with invalid data; had one been stored, her count
    // would have risen above 1.
    EXPECT_EQ(unread(world.alice), 1) << "only the demo world's application";
    EXPECT_EQ(world.code("GET", "/chat/user/friend/apply/page?page=0", world.alice), 40003);
    // An empty token stands for a caller who is not signed in.
    EXPECT_EQ(world.code("GET", "/chat/user/friend/apply/unread", ""), 40002);
}

TEST_F(FriendApplyTest, ARejectedApplicationStaysRejectedAndMakesNoFriends) {
    apply(world.carol, world.aliceId, "我是 Carol");
    const auto applyId = received(world.alice)[0]["applyId"];
    // Bob is not the addressee, so his rejection is refused and the application stays open for
    // Alice to reject.
    EXPECT_EQ(world.code("DELETE", "/chat/user/friend/apply", world.bob, {{"applyId", applyId}}), 20002);
    ASSERT_EQ(world.code("DELETE", "/chat/user/friend/apply", world.alice, {{"applyId", applyId}}), 20000);
    // Rejection is final for this application: accepting it later gets the same 20001 as accepting
    // twice.
    EXPECT_EQ(world.code("PUT", "/chat/user/friend/apply", world.alice, {{"applyId", applyId}}), 20001);
    EXPECT_EQ(received(world.alice)[0]["status"], 2);
    EXPECT_EQ(isFriend(world.alice, world.carolId), 0);
}

TEST_F(FriendApplyTest, RobotsAndCrossedApplicationsAcceptAtOnce) {
    const auto robot = world.idOf("lumi_robot");
    // Nobody accepts on the robot's side; the friendship exists as soon as the application is
    // answered.
    ASSERT_EQ(apply(world.alice, robot, "你好")["code"], 20000);
    EXPECT_EQ(isFriend(world.alice, robot), 1);
    EXPECT_EQ(world.call("GET", "/chat/contact/self/" + std::to_string(robot), world.alice)["data"]["roomId"],
              world.aiRoom)
        << "the robot's room is the one Alice already had";

    ASSERT_EQ(apply(world.alice, world.carolId, "我们和好吧")["code"], 20000);
    // One application alone is not enough between two people. The friendship appears only when
    // Carol applies in the other direction.
    EXPECT_EQ(isFriend(world.alice, world.carolId), 0);
    ASSERT_EQ(apply(world.carol, world.aliceId, "好呀")["code"], 20000);
    EXPECT_EQ(isFriend(world.alice, world.carolId), 1);
    // Carol never accepted through the PUT route, yet the application she received has status 1,
    // as after a normal acceptance.
    EXPECT_EQ(received(world.carol)[0]["status"], 1) << "Alice's application counts as accepted";
}

TEST_F(FriendApplyTest, DeletingAFriendHidesTheConversationUntilTheyAreFriendsAgain) {
    const auto bobPath = "/chat/contact/self/" + std::to_string(world.bobId);
    const auto restore = "/chat/contact/friend/restore/" + std::to_string(world.bobId);
    // The first deletion removes the friendship and the second finds none, hence 1 and then 20002.
    ASSERT_EQ(world.call("DELETE", friendPath(world.bobId), world.alice)["data"], 1);
    EXPECT_EQ(world.code("DELETE", friendPath(world.bobId), world.alice), 20002);
    EXPECT_EQ(world.code("GET", bobPath, world.alice), 20002);
    // Restoring needs an existing friendship, so it is refused here and succeeds after the new
    // application is accepted.
    EXPECT_EQ(world.code("PUT", restore, world.alice), 40006);
    // Bob did not delete anything himself. His conversation is still listed, but selfExist is 0
    // and his message is refused below.
    EXPECT_EQ(world.contact(world.bob, world.aliceBob)["selfExist"], 0);
    EXPECT_EQ(world.send(world.bob, ChatWorld::text(world.aliceBob, "在吗"))["code"], 40006);

    apply(world.bob, world.aliceId, "加回来吧");
    ASSERT_EQ(world.code("PUT", "/chat/user/friend/apply", world.alice,
                         {{"applyId", received(world.alice)[0]["applyId"]}}),
              20000);
    // Alice now removes only the conversation, addressed by room id, while the friendship remains.
    // That is the state restore, addressed by user id, can bring back.
    ASSERT_EQ(world.code("DELETE", "/chat/contact/" + std::to_string(world.aliceBob), world.alice), 20000);
    const auto restored = world.call("PUT", restore, world.alice);
    ASSERT_EQ(restored["code"], 20000);
    EXPECT_EQ(restored["data"]["roomId"], world.aliceBob);
    EXPECT_EQ(restored["data"]["selfExist"], 1);
    // More than one message means that older ones are there too, and not just a greeting from the
    // new acceptance.
    EXPECT_GT(world
                  .call("GET", "/chat/message/page?roomId=" + std::to_string(world.aliceBob),
                        world.alice)["data"]["list"]
                  .size(),
              1u)
        << "the history stays";
}

} // namespace
