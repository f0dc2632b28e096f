// Groups as their owner runs them: creating (only with friends, and never with none), the list and
// detail, settings by the owner only, invitations by permission and how many arrived, and admins.
#include "friend_fixture.h"

#include <gtest/gtest.h>

using namespace lumivale::test;
using nlohmann::json;

namespace {

// The demo group: Alice owns it, Bob is an admin, Carol a member.
class GroupManageTest : public ::testing::Test {
protected:
    std::string groupPath() const { return "/chat/room/group/" + std::to_string(world.group); }

    SocialWorld world;
};

// Alice picks Bob, Dave and Nora, but Nora is no friend of hers and is dropped rather than failing
// the call. The sockets are opened before the group is created so that its pushes can be read from
// them.
TEST_F(GroupManageTest, CreatingAddsOnlyFriendsAndTellsExactlyTheNewMembers) {
    const auto nora = world.idOf("demo_nora");
    const auto dave = world.idOf("demo_dave");
    auto alice = world.service.connectPush(world.alice);
    auto bob = world.service.connectPush(world.bob);
    auto carol = world.service.connectPush(world.carol);

    const auto created =
        world.call("POST", "/chat/room/group", world.alice,
                   {{"avatar", world.ownPicture(world.aliceId)}, {"uidList", {world.bobId, dave, nora}}});
    ASSERT_EQ(created["code"], 20000);
    EXPECT_EQ(created["data"], 2) << "Nora is no friend of Alice's";
    // The reply counts 2 added friends, yet three joins are pushed: Alice's own comes first, then
    // those of Bob and Dave.
    for (const auto& [socket, id] :
         {std::pair{alice.get(), world.aliceId}, std::pair{bob.get(), world.bobId}}) {
        const auto joins = world.pushes(*socket, id, SocialWorld::kMemberPush);
        ASSERT_EQ(joins.size(), 3u) << id;
        EXPECT_EQ(joins[0]["uid"], std::to_string(world.aliceId));
        EXPECT_EQ(joins[1]["changeType"], 1);
    }
    // Carol is a friend with an open socket, but she was not chosen, so she must hear nothing.
    EXPECT_TRUE(world.pushes(*carol, world.carolId, SocialWorld::kMemberPush).empty());

    const auto list = world.call("GET", "/chat/room/group/page?pageSize=10", world.bob)["data"]["list"];
    ASSERT_EQ(list.size(), 3u) << "the demo group, the hikers' group and the new one";
    // The new group is taken from the end of Bob's list, at index 2 behind the two he was in
    // already. Its id is a JSON number, while user ids travel as strings.
    const auto roomId = list[2]["roomId"].get<std::int64_t>();
    // No name was sent, so the server makes one from the owner's nickname.
    EXPECT_EQ(list[2]["name"], "Alice的群聊");
    const auto contact = world.contact(world.bob, roomId);
    EXPECT_EQ(contact["selfExist"], 1);
    // Roles belong to the group: Bob is an admin in the demo group but a plain member, role 3,
    // here, and Alice as creator has role 1.
    EXPECT_EQ(contact["member"]["role"], 3);
    EXPECT_EQ(world.contact(world.alice, roomId)["member"]["role"], 1);
}

// Two kinds of refusal are told apart. A missing or foreign picture or an empty list is a bad
// request, 40003, while a filled list that leaves no friend to add gives 20001.
TEST_F(GroupManageTest, CreationIsRefusedWithoutAnOwnPictureOrAnyFriend) {
    const auto groupsOfAlice = [&] {
        return world.call("GET", "/chat/room/group/page", world.alice)["data"]["list"].size();
    };
    // Counted before the refused calls and again after them, so a group left behind by a refusal
    // would show up.
    const auto before = groupsOfAlice();
    const struct {
        const char* name;
        json body;
        int code;
    } cases[] = {
        {"someone else's picture",
         {{"avatar", world.ownPicture(world.bobId)}, {"uidList", {world.bobId}}},
         40003},
        {"no picture", {{"uidList", {world.bobId}}}, 40003},
        {"nobody chosen", {{"avatar", world.ownPicture(world.aliceId)}, {"uidList", json::array()}}, 40003},
        {"only strangers",
         {{"avatar", world.ownPicture(world.aliceId)}, {"uidList", {world.idOf("demo_nora")}}},
         20001},
        {"only oneself", {{"avatar", world.ownPicture(world.aliceId)}, {"uidList", {world.aliceId}}}, 20001},
    };
    for (const auto& c : cases)
        EXPECT_EQ(world.code("POST", "/chat/room/group", world.alice, c.body), c.code) << c.name;
    EXPECT_EQ(groupsOfAlice(), before);
}

// Only Bob holds a push socket, so one of the three members counts as online; Carol and Alice ask
// over plain HTTP, which does not make them count.
TEST_F(GroupManageTest, TheDetailIsForMembersAndCountsWhoIsOnline) {
    auto bob = world.service.connectPush(world.bob);
    const auto detail = world.call("GET", groupPath(), world.carol)["data"];
    EXPECT_EQ(detail["groupName"], "岚讯演示群");
    EXPECT_EQ(detail["role"], 3);
    EXPECT_EQ(detail["allUserNum"], 3);
    EXPECT_EQ(detail["onlineNum"], 1);
    EXPECT_EQ(detail["detail"]["invitePermission"], 0);
    EXPECT_EQ(world.call("GET", groupPath(), world.alice)["data"]["role"], 1);

    // Carol leaves so that the same request she made above is now refused with 40006.
    ASSERT_EQ(
        world.code("DELETE", "/chat/room/group/member/exit/" + std::to_string(world.group), world.carol),
        20000);
    EXPECT_EQ(world.code("GET", groupPath(), world.carol), 40006);
    // Alice does belong to this room, but it is her chat with Bob and not a group, hence 20002
    // instead of 40006.
    EXPECT_EQ(world.code("GET", "/chat/room/group/" + std::to_string(world.aliceBob), world.alice), 20002);
    EXPECT_EQ(world.code("GET", "/chat/room/group/x", world.alice), 40003);
}

// The rows run in order against one group, with the refusals first and the owner's accepted
// changes last. What Carol sees afterwards therefore comes from the accepted ones.
TEST_F(GroupManageTest, OnlyTheOwnerChangesTheSettings) {
    const struct {
        const char* name;
        // Points at a token held by the fixture, which outlives the table.
        const std::string* token;
        json body;
        int code;
    } cases[] = {
        {"admin renames", &world.bob, {{"name", "新名字"}}, 40006},
        {"member renames", &world.carol, {{"name", "新名字"}}, 40006},
        {"blank name", &world.alice, {{"name", "   "}}, 40003},
        {"name over 30", &world.alice, {{"name", std::string(31, 'n')}}, 40003},
        {"two fields", &world.alice, {{"name", "a"}, {"avatar", "b"}}, 40003},
        {"unknown permission", &world.alice, {{"detail", {{"invitePermission", 3}}}}, 40003},
        {"notice over 200", &world.alice, {{"detail", {{"notice", std::string(201, 'n')}}}}, 40003},
        {"foreign picture", &world.alice, {{"avatar", world.ownPicture(world.bobId)}}, 40003},
        {"owner renames", &world.alice, {{"name", " 爬山群 "}}, 20000},
        {"owner sets the notice", &world.alice, {{"detail", {{"notice", "周六见"}}}}, 20000},
        {"owner limits invitations", &world.alice, {{"detail", {{"invitePermission", 2}}}}, 20000},
        {"owner changes the picture", &world.alice, {{"avatar", world.ownPicture(world.aliceId)}}, 20000},
    };
    // The limits are tried one past the edge, with 31 characters for a name of at most 30 and 201
    // for a notice of at most 200. A body with two settings is refused even for the owner.
    for (const auto& c : cases)
        EXPECT_EQ(world.code("PUT", groupPath(), *c.token, c.body), c.code) << c.name;
    const auto contact = world.contact(world.carol, world.group);
    // The owner sent the name with a space on each side, so this also shows that names are trimmed
    // before they are stored.
    EXPECT_EQ(contact["name"], "爬山群");
    EXPECT_EQ(contact["roomGroup"]["detail"]["notice"], "周六见");
    EXPECT_EQ(contact["roomGroup"]["detail"]["invitePermission"], 2);

    // The new value is the last part of the path. An admin is refused with 40006, and the owner is
    // held to the valid values, so 2 gives 40003 and 1 is accepted.
    const auto flag = "/chat/contact/notice/addFriend/" + std::to_string(world.group);
    EXPECT_EQ(world.code("PUT", flag + "/1", world.bob), 40006);
    EXPECT_EQ(world.code("PUT", flag + "/2", world.alice), 40003);
    ASSERT_EQ(world.code("PUT", flag + "/1", world.alice), 20000);
    EXPECT_EQ(world.contact(world.carol, world.group)["roomGroup"]["addfriendFlag"], 1);
}

// Covers the three permissions for each of the three ranks: 0 lets anyone in the group invite, 1
// the admins and the owner, 2 the owner alone.
TEST_F(GroupManageTest, WhoMayInviteFollowsTheGroupsPermission) {
    // Inviting Alice, who is in already: a permitted call finds nobody to add (20001), a refused one
    // is refused before (40006).
    const struct {
        int permission;
        const std::string* token;
        int code;
    } cases[] = {
        {0, &world.carol, 20001}, {0, &world.bob, 20001}, {0, &world.alice, 20001},
        {1, &world.carol, 40006}, {1, &world.bob, 20001}, {1, &world.alice, 20001},
        {2, &world.carol, 40006}, {2, &world.bob, 40006}, {2, &world.alice, 20001},
    };
    for (const auto& c : cases) {
        // Each row sets the permission itself, and inviting Alice changes no membership, so no row
        // depends on the ones before it.
        ASSERT_EQ(
            world.code("PUT", groupPath(), world.alice, {{"detail", {{"invitePermission", c.permission}}}}),
            20000);
        EXPECT_EQ(world.code("POST", "/chat/room/group/member", *c.token,
                             {{"roomId", world.group}, {"uidList", {world.aliceId}}}),
                  c.code)
            << "permission " << c.permission << " for " << *c.token;
    }
    // Dave is a friend of Alice's, so the refusal comes from the room, which is a chat between two
    // people and can't take a third.
    EXPECT_EQ(world.code("POST", "/chat/room/group/member", world.alice,
                         {{"roomId", world.aliceBob}, {"uidList", {world.idOf("demo_dave")}}}),
              20002);
}

// Uses a fresh group of Alice and Bob, which leaves Carol outside it. The group is made before the
// sockets open, so its own joins are not among the pushes read later.
TEST_F(GroupManageTest, AnInvitationSaysHowManyArrivedAndTellsTheMembers) {
    const auto room = world.createGroup(world.alice, world.aliceId, {world.bobId});
    const auto dave = world.idOf("demo_dave");
    auto bob = world.service.connectPush(world.bob);
    auto carol = world.service.connectPush(world.carol);
    const auto invited =
        world.call("POST", "/chat/room/group/member", world.alice,
                   {{"roomId", room}, {"uidList", {dave, world.idOf("demo_nora"), world.bobId}}});
    // A partly useful list still succeeds: of the three ids sent only Dave can be added, and the
    // reply gives that number.
    ASSERT_EQ(invited["code"], 20000);
    EXPECT_EQ(invited["data"], 1) << "Nora is a stranger and Bob is in already";
    // One push for the one arrival; the two ids that were skipped must not be announced.
    const auto joins = world.pushes(*bob, world.bobId, SocialWorld::kMemberPush);
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0], (json{{"roomId", room}, {"uid", std::to_string(dave)}, {"changeType", 1}}));
    EXPECT_TRUE(world.pushes(*carol, world.carolId, SocialWorld::kMemberPush).empty());
    // Bob may invite (anyone may by default) but only his own friends.
    EXPECT_EQ(
        world.code("POST", "/chat/room/group/member", world.bob, {{"roomId", room}, {"uidList", {dave}}}),
        20001);
    // By default every member may invite, so this shows that the permission reaches no further
    // than the group itself.
    EXPECT_EQ(world.code("POST", "/chat/room/group/member", world.carol,
                         {{"roomId", room}, {"uidList", {world.bobId}}}),
              40006)
        << "not a member";
}

// The steps build on each other and must keep their order. Carol is refused as a member, then
// promoted, then refused again as an admin, and Bob is an admin until the owner revokes him.
TEST_F(GroupManageTest, OnlyTheOwnerSetsAndRevokesAdmins) {
    const auto dave = world.idOf("demo_dave");
    // The two calls carry their ids differently: PUT in a JSON body, DELETE in the query string.
    const auto admin = [&](const char* method, const std::string& token, std::int64_t userId) {
        // Comparing through a string_view compares the characters; a plain == on the two pointers
        // would compare addresses.
        if (std::string_view(method) == "PUT")
            return world.code("PUT", "/chat/room/group/admin", token,
                              {{"roomId", world.group}, {"userId", userId}});
        return world.code("DELETE",
                          "/chat/room/group/admin?roomId=" + std::to_string(world.group) +
                              "&userId=" + std::to_string(userId),
                          token);
    };
    const struct {
        const char* name;
        const char* method;
        const std::string* token;
        std::int64_t target;
        // 20002 means the target is not in the group. 20004 means the target's present role does
        // not fit the change, as when promoting the owner or an admin, or revoking someone who is
        // no admin.
        int code;
    } steps[] = {
        {"admin promotes", "PUT", &world.bob, world.carolId, 40006},
        {"member promotes", "PUT", &world.carol, world.carolId, 40006},
        {"owner promotes an outsider", "PUT", &world.alice, dave, 20002},
        {"owner promotes the owner", "PUT", &world.alice, world.aliceId, 20004},
        {"owner promotes a member", "PUT", &world.alice, world.carolId, 20000},
        {"owner promotes an admin", "PUT", &world.alice, world.carolId, 20004},
        {"admin revokes an admin", "DELETE", &world.carol, world.bobId, 40006},
        {"owner revokes an admin", "DELETE", &world.alice, world.bobId, 20000},
        {"owner revokes a member", "DELETE", &world.alice, world.bobId, 20004},
    };
    for (const auto& step : steps)
        EXPECT_EQ(admin(step.method, *step.token, step.target), step.code) << step.name;
    // Bob reads the list after losing his rank, which a plain member may still do.
    const auto members =
        world.call("GET", "/chat/room/group/member/list/" + std::to_string(world.group), world.bob)["data"];
    ASSERT_EQ(members.size(), 3u);
    // The roles left by the steps are 1 for Alice, 2 for the promoted Carol and 3 for the demoted
    // Bob.
    for (const auto& member : members)
        EXPECT_EQ(member["roleType"], member["userId"] == std::to_string(world.aliceId)   ? 1
                                      : member["userId"] == std::to_string(world.carolId) ? 2
                                                                                          : 3)
            << member;
}

} // namespace
