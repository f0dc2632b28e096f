// Pushes of group settings, roles and accepted friend applications: each reaches exactly the users it
// concerns, on every device, and a refused change tells nobody.
#include "friend_fixture.h"

#include <gtest/gtest.h>

using namespace lumivale::test;
using nlohmann::json;

namespace {

// Connects push sockets for the demo users, changes group settings, roles or friendships over
// HTTP, and compares what each socket received with what its user should hear. The reading rests
// on a marker: seenOnDevices pushes one to the user and collects each socket's frames up to it, so
// an empty result is a finished read and not a timeout. Reading also empties the sockets, so each
// check sees only what came since the last one. One fixture covers group changes, the other friend
// applications.
constexpr int kContactInfoPush = 12;
// Unassigned, so no client acts on it; ends a read of everything queued before it.
constexpr int kMarker = 7;

using Seen = std::vector<std::pair<int, json>>;

// Every push each of the user's sockets received before one marker sent now, as (type, payload),
// presence notices left out. The marker reaches every device of the user, so all of them are read.
std::vector<Seen> seenOnDevices(SocialWorld& world, std::int64_t userId,
                                const std::vector<WsClient*>& sockets) {
    // One marker serves all the sockets, which are then read in turn. A connected socket left out
    // of the list would keep its marker, and a later read of it would stop there and miss the
    // pushes behind it.
    world.service.push({userId}, kMarker, {{"marker", true}});
    std::vector<Seen> seen;
    for (auto* socket : sockets) {
        // The reference stays valid while this socket is read, since the next element is added
        // only in the next round.
        auto& found = seen.emplace_back();
        for (;;) {
            auto frame = socket->nextJson();
            // The outer data holds the push type, the inner one its payload. Both are kept, so
            // that tests can compare whole pushes and their order.
            const int type = frame["data"]["type"];
            if (type == kMarker)
                break;
            if (type != SocialWorld::kOnlinePush)
                found.emplace_back(type, frame["data"]["data"]);
        }
    }
    return seen;
}

// The same for a user with one socket.
Seen allPushes(SocialWorld& world, WsClient& socket, std::int64_t userId) {
    return seenOnDevices(world, userId, {&socket})[0];
}

// The demo group: Alice owns it, Bob is an admin, Carol a member.
class GroupSettingsPushTest : public ::testing::Test {
protected:
    std::string groupPath() const { return "/chat/room/group/" + std::to_string(world.group); }
    // Revoking passes its target in the query string, while making an admin uses the same path
    // with a JSON body.
    std::string adminPath(std::int64_t userId) const {
        return "/chat/room/group/admin?roomId=" + std::to_string(world.group) +
               "&userId=" + std::to_string(userId);
    }
    // A flag of 1 forbids members to add each other as friends, 0 allows it again.
    std::string flagPath(int flag) const {
        return "/chat/contact/notice/addFriend/" + std::to_string(world.group) + "/" + std::to_string(flag);
    }

    // Must stay declared before outsider and outsiderId: members are initialised in order of
    // declaration and both call into the world.
    SocialWorld world;
    // Someone outside the group (and no friend of anyone in it).
    std::string outsider = world.call("POST", "/user/register/v2", "",
                                      {{"type", 2},
                                       {"username", "outsider_1"},
                                       {"password", "secret_42"},
                                       {"secondPassword", "secret_42"}})["data"];
    // Registration answers with a token, which is resolved to the user's id here.
    std::int64_t outsiderId = world.service.userId(outsider);
};

TEST_F(GroupSettingsPushTest, EveryAcceptedChangeTellsEachMemberOnceAndNobodyElse) {
    auto alice = world.service.connectPush(world.alice);
    auto bob = world.service.connectPush(world.bob);
    // Signed in under another user agent, because a second sign-in on the same device would
    // replace the session instead of adding one.
    auto bobPhone =
        world.service.connectPush(world.service.signIn("bob_demo", LiveService::kDemoPassword, "phone"));
    auto carol = world.service.connectPush(world.carol);
    auto outsiderSocket = world.service.connectPush(outsider);
    // All changes are made by Alice, the owner, and act on the same group one after another, so
    // the roles checked at the end are the result of the last two rows.
    const struct {
        const char* name;
        const char* method;
        std::string path;
        json body;
    } changes[] = {
        {"rename", "PUT", groupPath(), {{"name", "爬山群"}}},
        {"notice", "PUT", groupPath(), {{"detail", {{"notice", "周六见"}}}}},
        {"invite rule", "PUT", groupPath(), {{"detail", {{"invitePermission", 1}}}}},
        {"picture", "PUT", groupPath(), {{"avatar", world.ownPicture(world.aliceId)}}},
        {"forbid adding friends", "PUT", flagPath(1), nullptr},
        {"allow adding friends", "PUT", flagPath(0), nullptr},
        {"revoke the admin", "DELETE", adminPath(world.bobId), nullptr},
        {"make an admin",
         "PUT",
         "/chat/room/group/admin",
         {{"roomId", world.group}, {"userId", world.carolId}}},
    };
    // The push names only the room and none of the changed values. Comparing against a list of one
    // also catches a push sent twice.
    const Seen once{{kContactInfoPush, {{"roomId", world.group}}}};
    // Every socket is read after every change, so a push that is missing or left over is reported
    // under the change that caused it.
    for (const auto& c : changes) {
        ASSERT_EQ(world.code(c.method, c.path, world.alice, c.body), 20000) << c.name;
        EXPECT_EQ(allPushes(world, *alice, world.aliceId), once) << c.name;
        EXPECT_EQ(seenOnDevices(world, world.bobId, {bob.get(), bobPhone.get()}),
                  (std::vector<Seen>{once, once}))
            << c.name;
        EXPECT_EQ(allPushes(world, *carol, world.carolId), once) << c.name;
        EXPECT_TRUE(allPushes(world, *outsiderSocket, outsiderId).empty()) << c.name;
    }
    // What the members fetch on that push is the changed record.
    const auto contact = world.contact(world.bob, world.group);
    EXPECT_EQ(contact["name"], "爬山群");
    // Bob falls from role 2 to 3 through the revocation, and Carol rises from 3 to 2 through the
    // last row.
    EXPECT_EQ(contact["member"]["role"], 3) << "no longer an admin";
    EXPECT_EQ(world.contact(world.carol, world.group)["member"]["role"], 2);
}

TEST_F(GroupSettingsPushTest, RefusedChangesTellNobody) {
    auto alice = world.service.connectPush(world.alice);
    auto bob = world.service.connectPush(world.bob);
    auto carol = world.service.connectPush(world.carol);
    // Each row names its caller through a pointer to a token held by the fixture. A caller without
    // the right gets 40006 and a blank name 40003; 20004 comes when the target's role leaves
    // nothing to change, as Bob is an admin already and Carol is not one.
    const struct {
        const char* name;
        const std::string* token;
        const char* method;
        std::string path;
        json body;
        int code;
    } refusals[] = {
        {"admin renames", &world.bob, "PUT", groupPath(), {{"name", "不行"}}, 40006},
        {"blank name", &world.alice, "PUT", groupPath(), {{"name", " "}}, 40003},
        {"member forbids adding friends", &world.carol, "PUT", flagPath(1), nullptr, 40006},
        {"admin makes an admin",
         &world.bob,
         "PUT",
         "/chat/room/group/admin",
         {{"roomId", world.group}, {"userId", world.carolId}},
         40006},
        {"owner makes an admin of an admin",
         &world.alice,
         "PUT",
         "/chat/room/group/admin",
         {{"roomId", world.group}, {"userId", world.bobId}},
         20004},
        {"owner revokes a plain member", &world.alice, "DELETE", adminPath(world.carolId), nullptr, 20004},
        {"outsider renames", &outsider, "PUT", groupPath(), {{"name", "不行"}}, 40006},
    };
    // All refusals run before any socket is read, so a single read per user afterwards covers
    // every row.
    for (const auto& r : refusals)
        EXPECT_EQ(world.code(r.method, r.path, *r.token, r.body), r.code) << r.name;
    for (const auto& [socket, id] : {std::pair{alice.get(), world.aliceId}, std::pair{bob.get(), world.bobId},
                                     std::pair{carol.get(), world.carolId}})
        EXPECT_TRUE(allPushes(world, *socket, id).empty()) << id;
}

TEST_F(GroupSettingsPushTest, AFormerMemberHearsNothingMoreOfTheGroup) {
    auto bob = world.service.connectPush(world.bob);
    auto carol = world.service.connectPush(world.carol);
    // Bob may remove Carol because he is an admin in the demo group.
    ASSERT_EQ(world.code("DELETE",
                         "/chat/room/group/member/" + std::to_string(world.group) + "/" +
                             std::to_string(world.carolId),
                         world.bob),
              20000);
    // The room id is a number but the user id is text, and the comparison below is exact about
    // both.
    const json left{{"roomId", world.group}, {"uid", std::to_string(world.carolId)}, {"changeType", 2}};
    // Carol still hears of her own removal; it is the last thing the group tells her.
    EXPECT_EQ(allPushes(world, *carol, world.carolId), (std::vector<std::pair<int, json>>{{5, left}}));
    ASSERT_EQ(world.code("PUT", groupPath(), world.alice, {{"name", "新名字"}}), 20000);
    EXPECT_TRUE(allPushes(world, *carol, world.carolId).empty());
    // Bob's socket has not been read until now, so it holds both pushes in order: the removal he
    // made himself, then Alice's rename.
    EXPECT_EQ(allPushes(world, *bob, world.bobId),
              (std::vector<std::pair<int, json>>{{5, left}, {kContactInfoPush, {{"roomId", world.group}}}}));
}

class AcceptedApplicationPushTest : public ::testing::Test {
protected:
    // Alice and Carol stop being friends, so Carol can apply again.
    void SetUp() override {
        // Data is 1 when the friendship was ended. A fatal failure in SetUp makes googletest skip
        // the test body, which would be pointless while the two are still friends.
        ASSERT_EQ(
            world.call("DELETE", "/chat/user/friend/" + std::to_string(world.carolId), world.alice)["data"],
            1);
    }

    json apply(const std::string& token, std::int64_t target, const std::string& msg) const {
        return world.call("POST", "/chat/user/friend/apply", token,
                          {{"targetUid", std::to_string(target)}, {"msg", msg}});
    }

    SocialWorld world;
};

TEST_F(AcceptedApplicationPushTest, BothSidesOnEveryDeviceHearOfItAfterTheGreeting) {
    auto alice = world.service.connectPush(world.alice);
    auto alicePhone =
        world.service.connectPush(world.service.signIn("alice_demo", LiveService::kDemoPassword, "phone"));
    auto carol = world.service.connectPush(world.carol);
    auto bob = world.service.connectPush(world.bob);

    ASSERT_EQ(apply(world.carol, world.aliceId, "我是 Carol")["code"], 20000);
    const auto waiting = seenOnDevices(world, world.aliceId, {alice.get(), alicePhone.get()});
    // Fatal, because the lines below index the first push.
    ASSERT_EQ(waiting[0].size(), 1u);
    EXPECT_EQ(waiting[0], waiting[1]) << "both of Alice's devices";
    EXPECT_EQ(waiting[0][0].first, SocialWorld::kApplyPush);
    EXPECT_EQ(waiting[0][0].second["status"], 0);
    // Taken from the push itself, so accepting with it also shows that the id a client receives is
    // usable.
    const auto applyId = waiting[0][0].second["applyId"];
    EXPECT_TRUE(allPushes(world, *carol, world.carolId).empty())
        << "a waiting application is the target's news only";

    ASSERT_EQ(world.code("PUT", "/chat/user/friend/apply", world.alice, {{"applyId", applyId}}), 20000);
    // The greeting first (it raises the notification), then the accepted application, without a sender.
    const auto check = [&](const Seen& seen, std::int64_t other, std::int64_t unread) {
        // Inside a lambda a fatal assertion leaves only the lambda. That is enough to protect the
        // indexing below, and the other devices are still checked.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].first, SocialWorld::kMessagePush);
        // The greeting goes to the room the two already had before the friendship ended.
        EXPECT_EQ(seen[0].second["message"]["roomId"], world.aliceCarol);
        // The whole payload is compared, so an additional field such as the sender would fail
        // here.
        EXPECT_EQ(seen[1], (std::pair<int, json>{SocialWorld::kApplyPush,
                                                 {{"applyId", applyId},
                                                  {"uid", std::to_string(other)},
                                                  {"status", 1},
                                                  {"unReadCount", unread}}}));
    };
    // The expected count is asked from the service instead of being written down, so the push has
    // to agree with what the client would fetch.
    const auto unread = [&](const std::string& token) {
        return world.call("GET", "/chat/user/friend/apply/unread", token)["data"]["unReadCount"]
            .get<std::int64_t>();
    };
    // Each side is told the other's id: Carol gets Alice's, and both of Alice's devices get
    // Carol's.
    check(allPushes(world, *carol, world.carolId), world.aliceId, unread(world.carol));
    for (const auto& seen : seenOnDevices(world, world.aliceId, {alice.get(), alicePhone.get()}))
        check(seen, world.carolId, unread(world.alice));
    // Bob is not part of the application, so his socket must have stayed silent through applying
    // and accepting.
    EXPECT_TRUE(allPushes(world, *bob, world.bobId).empty());

    // Accepting again is refused and tells nobody.
    EXPECT_EQ(world.code("PUT", "/chat/user/friend/apply", world.alice, {{"applyId", applyId}}), 20001);
    EXPECT_TRUE(allPushes(world, *carol, world.carolId).empty());
    // One empty list per device, which is not the same as an empty result.
    EXPECT_EQ(seenOnDevices(world, world.aliceId, {alice.get(), alicePhone.get()}),
              (std::vector<Seen>{{}, {}}));
}

TEST_F(AcceptedApplicationPushTest, FriendshipsMadeAtOnceAreAnnouncedToo) {
    auto alice = world.service.connectPush(world.alice);
    auto carol = world.service.connectPush(world.carol);
    // Picks out the application pushes alone, so greetings do not disturb the counts below.
    const auto applyNotices = [&](WsClient& socket, std::int64_t id) {
        return world.pushes(socket, id, SocialWorld::kApplyPush);
    };

    // Crossed applications: Carol's own makes them friends, and Alice's application counts as accepted.
    ASSERT_EQ(apply(world.alice, world.carolId, "我们和好吧")["code"], 20000);
    // This read takes the waiting notice off Carol's socket, so the single push expected from her
    // in the loop can only be the acceptance.
    const auto waiting = applyNotices(*carol, world.carolId);
    ASSERT_EQ(waiting.size(), 1u);
    // Carol never calls the accept route; applying in the other direction is enough.
    ASSERT_EQ(apply(world.carol, world.aliceId, "好呀")["code"], 20000);
    // Alice's socket is read here for the first time, so her count of one also shows that her own
    // application sent her nothing while it was waiting.
    for (const auto& [socket, id, other] : {std::tuple{alice.get(), world.aliceId, world.carolId},
                                            std::tuple{carol.get(), world.carolId, world.aliceId}}) {
        const auto told = applyNotices(*socket, id);
        ASSERT_EQ(told.size(), 1u) << id;
        // Both sides are told the id of Alice's application, the earlier one, and not of a second
        // one made by Carol's.
        EXPECT_EQ(told[0]["applyId"], waiting[0]["applyId"]);
        EXPECT_EQ(told[0]["uid"], std::to_string(other));
        EXPECT_EQ(told[0]["status"], 1);
        EXPECT_FALSE(told[0].contains("fromUser")) << "the greeting raises the notification, not this";
    }

    // A robot accepts at once: the applicant hears of it like any accepted application.
    const auto robot = world.idOf("lumi_robot");
    ASSERT_EQ(apply(world.carol, robot, "你好")["code"], 20000);
    // Carol's earlier pushes were read in the loop, so what remains is the robot's acceptance,
    // which arrives without anyone calling the accept route.
    const auto told = applyNotices(*carol, world.carolId);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0]["uid"], std::to_string(robot));
    EXPECT_EQ(told[0]["status"], 1);
    // Alice's socket was emptied in the loop as well; Carol's new friendship with the robot is no
    // news for her.
    EXPECT_TRUE(applyNotices(*alice, world.aliceId).empty());
}

} // namespace
