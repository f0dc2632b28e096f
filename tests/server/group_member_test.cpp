// Members of a group: the member page, removal only of lower ranks, leaving, dissolving by the owner
// only, and each change told to exactly the members it concerns.
#include "friend_fixture.h"

#include <gtest/gtest.h>

using namespace lumivale::test;
using nlohmann::json;

namespace {

// The demo group: Alice owns it, Bob is an admin, Carol a member.
class GroupMemberTest : public ::testing::Test {
protected:
    std::string kickPath(std::int64_t userId) const {
        return "/chat/room/group/member/" + std::to_string(world.group) + "/" + std::to_string(userId);
    }
    // One path serves two ends: a member or admin who calls it leaves, while the owner's call
    // dissolves the group.
    std::string exitPath() const { return "/chat/room/group/member/exit/" + std::to_string(world.group); }

    SocialWorld world;
};

TEST_F(GroupMemberTest, TheMemberPagePagesByCursorForMembersOnly) {
    // Keeps Carol online while the pages are read, which is why her entry below has activeStatus
    // 1.
    auto carol = world.service.connectPush(world.carol);
    const auto path = "/chat/room/group/member/page?pageSize=2&roomId=" + std::to_string(world.group);
    // Three members at two a page give a page of 2 that is not the last and a page of 1 that is.
    // The owner heads the first page.
    const auto first = world.call("GET", path, world.bob)["data"];
    ASSERT_EQ(first["list"].size(), 2u);
    ASSERT_FALSE(first["isLast"]);
    // The cursor is passed back just as the server gave it, together with the same room and page
    // size.
    const auto second =
        world.call("GET", path + "&cursor=" + first["cursor"].get<std::string>(), world.bob)["data"];
    ASSERT_EQ(second["list"].size(), 1u);
    EXPECT_TRUE(second["isLast"]);
    EXPECT_EQ(second["list"][0], (json{{"userId", std::to_string(world.carolId)},
                                       {"nickName", "Carol"},
                                       {"avatar", ""},
                                       {"roleType", 3},
                                       {"activeStatus", 1}}));
    EXPECT_EQ(first["list"][0]["roleType"], 1);

    ASSERT_EQ(world.code("DELETE", "/chat/room/group/member/exit/" + std::to_string(world.group), world.bob),
              20000);
    // The same path worked for Bob before he left, so membership is checked on each request and
    // not only when paging starts.
    EXPECT_EQ(world.code("GET", path, world.bob), 40006);
    EXPECT_EQ(world.code("GET", "/chat/room/group/member/page?roomId=x", world.alice), 40003);
    EXPECT_EQ(world.code("GET", "/chat/room/group/member/page?roomId=" + std::to_string(world.aliceBob),
                         world.alice),
              20002);
}

// The caller is checked first: one who has no rank over the target, or is no longer in the group,
// gets 40006. A caller who could remove members gets 20002 when the target isn't there. Removing
// oneself stands in for equal rank.
TEST_F(GroupMemberTest, NobodyRemovesAMemberOfEqualOrHigherRank) {
    // In order: every refusal first, then the removals that are allowed.
    const struct {
        const char* name;
        const std::string* token;
        std::int64_t target;
        int code;
    } steps[] = {
        {"member removes the admin", &world.carol, world.bobId, 40006},
        {"member removes the owner", &world.carol, world.aliceId, 40006},
        {"member removes itself", &world.carol, world.carolId, 40006},
        {"admin removes the owner", &world.bob, world.aliceId, 40006},
        {"admin removes itself", &world.bob, world.bobId, 40006},
        {"owner removes itself", &world.alice, world.aliceId, 40006},
        {"owner removes an outsider", &world.alice, 99999999, 20002},
        {"admin removes a member", &world.bob, world.carolId, 20000},
        {"admin removes the removed member", &world.bob, world.carolId, 20002},
        {"removed member removes anyone", &world.carol, world.bobId, 40006},
        {"owner removes the admin", &world.alice, world.bobId, 20000},
    };
    // Order matters here: Carol's removal has to succeed before the rows that use her as a missing
    // target and as an outsider.
    for (const auto& step : steps)
        EXPECT_EQ(world.code("DELETE", kickPath(step.target), *step.token), step.code) << step.name;
    const auto left =
        world.call("GET", "/chat/room/group/member/list/" + std::to_string(world.group), world.alice)["data"];
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["userId"], std::to_string(world.aliceId));
}

// The removed member must be told too, although she is out of the room by then.
TEST_F(GroupMemberTest, ARemovalIsToldToTheRoomAndToWhoeverWasRemoved) {
    // Bob's group exists before the sockets open, so its join pushes cannot mix with the removals
    // counted below.
    const auto hikers = world.createGroup(world.bob, world.bobId, {world.carolId});
    auto alice = world.service.connectPush(world.alice);
    auto bob = world.service.connectPush(world.bob);
    auto carol = world.service.connectPush(world.carol);
    ASSERT_EQ(world.code("DELETE", kickPath(world.carolId), world.alice), 20000);

    const json left{{"roomId", world.group}, {"uid", std::to_string(world.carolId)}, {"changeType", 2}};
    // Reading the pushes also uses them up, so the counts further down cover only what came after
    // this loop.
    for (const auto& [socket, id] : {std::pair{alice.get(), world.aliceId}, std::pair{bob.get(), world.bobId},
                                     std::pair{carol.get(), world.carolId}})
        EXPECT_EQ(world.pushes(*socket, id, SocialWorld::kMemberPush), std::vector<json>{left}) << id;
    // The conversation stays in Carol's list, marked as one she is no longer in, and sending to it
    // is refused.
    EXPECT_EQ(world.contact(world.carol, world.group)["selfExist"], 0);
    EXPECT_EQ(world.send(world.carol, ChatWorld::text(world.group, "还在吗"))["code"], 40006);

    // Carol leaving Bob's group tells its two members, and Alice, who is not in it, nothing.
    ASSERT_EQ(world.code("DELETE", "/chat/room/group/member/exit/" + std::to_string(hikers), world.carol),
              20000);
    // The one push here is Carol's own leaving, which reaches Bob, who stays, and Carol, who goes.
    EXPECT_EQ(world.pushes(*bob, world.bobId, SocialWorld::kMemberPush).size(), 1u);
    EXPECT_EQ(world.pushes(*carol, world.carolId, SocialWorld::kMemberPush).size(), 1u);
    EXPECT_TRUE(world.pushes(*alice, world.aliceId, SocialWorld::kMemberPush).empty());
}

TEST_F(GroupMemberTest, AnAdminLeavesButOnlyTheOwnerDissolves) {
    auto alice = world.service.connectPush(world.alice);
    auto carol = world.service.connectPush(world.carol);
    ASSERT_EQ(world.code("DELETE", exitPath(), world.bob), 20000);
    // Leaving twice is refused, because after the first call Bob is no longer a member.
    EXPECT_EQ(world.code("DELETE", exitPath(), world.bob), 40006);
    EXPECT_EQ(world.call("GET", "/chat/room/group/" + std::to_string(world.group),
                         world.carol)["data"]["allUserNum"],
              2)
        << "the group goes on without its admin";
    EXPECT_EQ(world.pushes(*carol, world.carolId, SocialWorld::kMemberPush)[0]["changeType"], 2);
    // Throws away Alice's push about Bob leaving, so the next read holds the dissolving alone.
    world.pushes(*alice, world.aliceId, SocialWorld::kMemberPush);

    ASSERT_EQ(world.code("DELETE", exitPath(), world.alice), 20000);
    // Dissolving sends one push with changeType 3 and the owner's id, not a leaving for each
    // member.
    const json dissolved{{"roomId", world.group}, {"uid", std::to_string(world.aliceId)}, {"changeType", 3}};
    EXPECT_EQ(world.pushes(*alice, world.aliceId, SocialWorld::kMemberPush), std::vector<json>{dissolved});
    EXPECT_EQ(world.pushes(*carol, world.carolId, SocialWorld::kMemberPush), std::vector<json>{dissolved});
    // After the dissolving Carol can no longer list the members, yet the messages below must still
    // open for her.
    EXPECT_EQ(world.code("GET", "/chat/room/group/member/list/" + std::to_string(world.group), world.carol),
              40006);
    EXPECT_EQ(world.contact(world.carol, world.group)["selfExist"], 0) << "the conversation stays, read-only";
    EXPECT_FALSE(world
                     .call("GET", "/chat/message/page?roomId=" + std::to_string(world.group),
                           world.carol)["data"]["list"]
                     .empty());
}

// Carol would leave and Alice would dissolve, so both meanings of the exit path are tried. The
// count of 3 shows that neither took effect.
TEST_F(GroupMemberTest, NobodyLeavesOrDissolvesAHotGroup) {
    // The flag is written straight into the database before either call is made.
    world.service.exec("UPDATE rooms SET hot_flag = 1 WHERE id = " + std::to_string(world.group));
    EXPECT_EQ(world.code("DELETE", exitPath(), world.carol), 40006);
    EXPECT_EQ(world.code("DELETE", exitPath(), world.alice), 40006);
    EXPECT_EQ(world.call("GET", "/chat/room/group/" + std::to_string(world.group),
                         world.alice)["data"]["allUserNum"],
              3);
}

} // namespace
