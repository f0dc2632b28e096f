// Friend lists and searches: paging by cursor and by number, presence on the listed people, the
// friendship check, and presence notices reaching exactly the user's friends and group peers.
#include "friend_fixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace lumivale::test;
using nlohmann::json;

namespace {

// Reads the friend lists, searches and checks of the demo world as Alice and Bob, and watches
// presence pushes on live sockets. Each test holds its own SocialWorld and compares answers with
// the people it contains: Alice has twelve friends, Bob and Carol among them. Valid requests come
// first in most tests, followed by a table of malformed ones that must all get 40003. The presence
// test first changes friendships and groups, and only then connects.
class FriendListTest : public ::testing::Test {
protected:
    SocialWorld world;
};

TEST_F(FriendListTest, TheFriendListPagesByCursorAndShowsWhoIsOnline) {
    auto bob = world.service.connectPush(world.bob);
    // The result is not used. Reading up to the marker shows that Bob's socket is being served
    // before the list is asked for his presence.
    world.pushes(*bob, world.bobId, SocialWorld::kOnlinePush);
    std::set<std::string> seen;
    std::string cursor;
    int pages = 0;
    // pages goes up only when another page follows, so it counts the moves between pages. Twelve
    // friends at ten per page give 10 and 2, and the loop ends with pages at 1.
    for (;; ++pages) {
        const auto page = world.call(
            "GET", "/chat/user/friend/page?pageSize=10" + (cursor.empty() ? "" : "&cursor=" + cursor),
            world.alice)["data"];
        for (const auto& item : page["list"]) {
            // insert() reports false for an id already in the set, which catches a cursor that
            // repeats the last entry of the page before.
            EXPECT_TRUE(seen.insert(item["userId"].get<std::string>()).second) << "listed twice: " << item;
            // Only Bob has a socket open, so his entry is compared in full with activeStatus 1,
            // and every other friend must show 0.
            if (item["userId"] == std::to_string(world.bobId))
                EXPECT_EQ(item, (json{{"userId", std::to_string(world.bobId)},
                                      {"nickName", "Bob"},
                                      {"avatar", ""},
                                      {"type", 0},
                                      {"activeStatus", 1}}));
            else
                EXPECT_EQ(item["activeStatus"], 0) << item;
        }
        if (page["isLast"])
            break;
        cursor = page["cursor"];
    }
    EXPECT_EQ(pages, 1) << "the demo world gives Alice a second page";
    EXPECT_EQ(seen.size(), 12u);
    EXPECT_TRUE(seen.contains(std::to_string(world.carolId)));

    // The page size must be from 1 to 100, so the values just outside are tried, along with text
    // and a negative cursor.
    for (const auto* bad : {"pageSize=0", "pageSize=101", "pageSize=x", "cursor=abc", "cursor=-1"})
        EXPECT_EQ(world.code("GET", std::string("/chat/user/friend/page?") + bad, world.alice), 40003) << bad;
}

TEST_F(FriendListTest, SearchesFindFriendsAmongFriendsAndAnyoneAmongUsers) {
    // The page argument is "number/size", as in the path; the default is large enough to hold all
    // twelve friends.
    const auto friends = [&](const std::string& token, const json& body, const std::string& page = "1/20") {
        return world.call("POST", "/chat/user/friend/page/" + page, token, body)["data"];
    };
    EXPECT_EQ(friends(world.alice, json::object())["total"], 12) << "no word: every friend";
    // Surrounding spaces are ignored and case does not matter, so " bo " finds Bob.
    const auto bobs = friends(world.alice, {{"keyWord", " bo "}});
    ASSERT_EQ(bobs["total"], 1);
    EXPECT_EQ(bobs["records"][0]["userId"], std::to_string(world.bobId));
    EXPECT_EQ(friends(world.alice, {{"keyWord", "nora"}})["total"], 0) << "Nora is no friend yet";
    const auto second = friends(world.alice, json::object(), "2/5");
    // Twelve friends at five per page fill the second page; a third would hold the last two.
    EXPECT_EQ(second["records"].size(), 5u);
    EXPECT_EQ(second["current"], 2);
    EXPECT_EQ(friends(world.bob, {{"keyWord", "demo_"}})["total"], 0)
        << "Bob does not know Alice's acquaintances";

    const auto users =
        world.call("POST", "/chat/user/friend/user/1/4", world.bob, {{"keyWord", "DEMO_"}})["data"];
    // The total covers all matches, not just this page: 11 users at four per page make 3 pages.
    // The word is in capitals while the usernames are lower case.
    EXPECT_EQ(users["total"], 11) << "ten acquaintances and Nora";
    EXPECT_EQ(users["pages"], 3);
    EXPECT_EQ(users["records"].size(), 4u);
    const auto nora =
        world.call("POST", "/chat/user/friend/user/1/20", world.bob, {{"keyWord", "Nora"}})["data"];
    ASSERT_EQ(nora["records"].size(), 1u);
    EXPECT_EQ(nora["records"][0]["username"], "demo_nora");
    // A keyword made of digits is also matched against user ids. The test looks only at the first
    // record, which has to be the exact id.
    const auto byId = world.call("POST", "/chat/user/friend/user/1/20", world.bob,
                                 {{"keyWord", std::to_string(world.carolId)}})["data"];
    // User search spells the field "nickname", whereas the friend list uses "nickName".
    EXPECT_EQ(byId["records"][0]["nickname"], "Carol");

    // A user search needs a word of 1 to 30 characters, unlike the friend search, where leaving it
    // out lists everyone. The remaining rows try a page number of 0, a size above 100, a size that
    // is text and a word that is not a string.
    const struct {
        const char* path;
        json body;
    } refused[] = {
        {"/chat/user/friend/user/1/20", {{"keyWord", ""}}},
        {"/chat/user/friend/user/1/20", {{"keyWord", std::string(31, 'a')}}},
        {"/chat/user/friend/user/0/20", {{"keyWord", "a"}}},
        {"/chat/user/friend/user/1/101", {{"keyWord", "a"}}},
        {"/chat/user/friend/page/1/x", json::object()},
        {"/chat/user/friend/page/1/20", {{"keyWord", 5}}},
    };
    for (const auto& c : refused)
        EXPECT_EQ(world.code("POST", c.path, world.alice, c.body), 40003) << c.path << " " << c.body;
}

TEST_F(FriendListTest, TheCheckAnswersEachIdInTurn) {
    const auto nora = world.idOf("demo_nora");
    // One id is sent as a string and the other as a number. The answer gives both as strings, in
    // the order asked.
    const auto checked = world.call("POST", "/chat/user/friend/check", world.alice,
                                    {{"uidList", {std::to_string(world.bobId), nora}}});
    EXPECT_EQ(checked["data"]["checkedList"], (json{{{"uid", std::to_string(world.bobId)}, {"isFriend", 1}},
                                                    {{"uid", std::to_string(nora)}, {"isFriend", 0}}}));
    // The list must be an array of 1 to 100 ids; the last case repeats one id 101 times to go just
    // over.
    for (const auto& bad : {json{{"uidList", json::array()}}, json{{"uidList", {"x"}}}, json{{"uidList", 5}},
                            json{{"uidList", std::vector<int>(101, 1)}}})
        EXPECT_EQ(world.code("POST", "/chat/user/friend/check", world.alice, bad), 40003) << bad;
}

TEST_F(FriendListTest, PresenceReachesFriendsAndGroupPeersOnly) {
    // The group is created while Bob is still Alice's friend, because members are chosen from
    // friends. The friendship ends further down.
    const auto hikers = world.createGroup(world.alice, world.aliceId, {world.bobId});
    ASSERT_EQ(world.call("DELETE", "/chat/user/friend/" + std::to_string(world.carolId), world.alice)["data"],
              1);
    // Carol must leave the demo group as well, or she would still be a group peer and receive the
    // notice.
    ASSERT_EQ(
        world.code("DELETE", "/chat/room/group/member/exit/" + std::to_string(world.group), world.carol),
        20000);
    ASSERT_EQ(world.code("DELETE", "/chat/user/friend/" + std::to_string(world.bobId), world.alice), 20000);
    // Alice and Bob still share a group; Alice and Carol share nothing any more.
    auto bob = world.service.connectPush(world.bob);
    auto carol = world.service.connectPush(world.carol);
    // Clears frames caused by the two connections themselves, so what is read later comes from
    // Alice's connection.
    world.pushes(*bob, world.bobId, SocialWorld::kOnlinePush);
    world.pushes(*carol, world.carolId, SocialWorld::kOnlinePush);

    auto alice = world.service.connectPush(world.alice);
    // Exactly one notice is expected, even though Bob could be reached through more than one
    // shared group.
    const auto toBob = world.pushes(*bob, world.bobId, SocialWorld::kOnlinePush);
    ASSERT_EQ(toBob.size(), 1u) << "through the group " << hikers;
    EXPECT_EQ(toBob[0]["changeList"][0],
              (json{{"userId", std::to_string(world.aliceId)}, {"activeStatus", 1}}));
    // The marker was delivered to Carol with no presence frame before it, so the empty result does
    // not come from a slow push.
    EXPECT_TRUE(world.pushes(*carol, world.carolId, SocialWorld::kOnlinePush).empty());
}

} // namespace
