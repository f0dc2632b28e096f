// The signed-in user's record and its changes, public profiles, and the friend-application badge.
#include "support/live_service.h"

#include <gtest/gtest.h>

using namespace lumivale::test;

namespace {

// GoogleTest builds a new fixture object for each test, so each has its own LiveService, and a
// changed password or e-mail does not carry over to the next test.
class UserRecordTest : public ::testing::Test {
protected:
    // Alice's token from here is the one that call() sends; tests needing another session sign in
    // separately.
    void SetUp() override { m_token = m_service.signIn("alice_demo"); }

    nlohmann::json call(std::string_view method, std::string_view path,
                        const nlohmann::json& body = nullptr) {
        return m_service.call(method, path, m_token, body);
    }
    // Fetches the record again on each call, so checks after a change see what the service now
    // answers, not what was sent.
    nlohmann::json info() { return call("GET", "/api/user/info")["data"]; }

    LiveService m_service;
    std::string m_token;
};

TEST_F(UserRecordTest, RecordCarriesEveryFieldTheClientReads) {
    const auto record = info();
    EXPECT_EQ(record["username"], "alice_demo");
    EXPECT_EQ(record["email"], "alice@demo.lumivale");
    EXPECT_EQ(record["phone"], "");
    EXPECT_EQ(record["gender"], "女");
    EXPECT_EQ(record["status"], "正常");
    EXPECT_EQ(record["isEmailVerified"], 1);
    EXPECT_EQ(record["isPhoneVerified"], 0);
    EXPECT_EQ(record["isPasswordVerified"], 1);
    // Pins the JSON type: the same id sent as a number would fail.
    EXPECT_TRUE(record["id"].is_string());
    EXPECT_EQ(record["createTime"].get<std::string>().size(), 19u);
    EXPECT_FALSE(record["lastLoginTime"].get<std::string>().empty());
    EXPECT_FALSE(record.contains("password_hash"));
}

TEST_F(UserRecordTest, ProfileFieldsChangeOnlyWhenValid) {
    // Each row is a body that must be refused, with a word the error message has to contain. The
    // empty body is written as json::object() because plain braces would give null. February 30 is
    // well formed but no real date, while 01/02/2001 is a real date in the wrong form.
    const struct {
        const char* name;
        nlohmann::json body;
        int code;
        const char* field;
    } cases[] = {
        {"nothing to change", nlohmann::json::object(), 40003, "nickname"},
        {"blank nickname", {{"nickname", "   "}}, 40003, "nickname"},
        {"long nickname", {{"nickname", std::string(31, 'n')}}, 40003, "nickname"},
        {"unknown gender", {{"gender", "other"}}, 40003, "gender"},
        {"bad date", {{"birthday", "2001-02-30"}}, 40003, "birthday"},
        {"future date", {{"birthday", "2999-01-01"}}, 40003, "birthday"},
        {"wrong format", {{"birthday", "01/02/2001"}}, 40003, "birthday"},
        {"long slogan", {{"slogan", std::string(101, 's')}}, 40003, "slogan"},
        {"number nickname", {{"nickname", 5}}, 40003, "nickname"},
    };
    // Taken before the refused requests, to compare with the nickname after them.
    const auto before = info();
    for (const auto& c : cases) {
        const auto answer = call("PUT", "/api/user/info", c.body);
        EXPECT_EQ(answer["code"], c.code) << c.name;
        EXPECT_NE(answer["message"].get<std::string>().find(c.field), std::string::npos)
            << c.name << answer.dump();
    }
    // Four of the rows carried a nickname or nothing at all; none of them may have changed the
    // stored one.
    EXPECT_EQ(info()["nickname"], before["nickname"]);

    // Twelve CJK characters are twelve characters, not 36 bytes.
    const nlohmann::json change{{"nickname", "岚讯岚讯岚讯岚讯岚讯岚讯"},
                                {"slogan", ""},
                                {"gender", "保密"},
                                {"birthday", "2000-02-29"},
                                {"username", "ignored_field"}};
    // An empty slogan is accepted, and so is February 29 because 2000 was a leap year. The
    // username in the body does not make the request fail.
    ASSERT_EQ(call("PUT", "/api/user/info", change)["code"], 20000);
    const auto after = info();
    // Leaves out username, which is checked on its own below: the service accepts the request but
    // keeps the old name.
    for (const auto* field : {"nickname", "slogan", "gender", "birthday"})
        EXPECT_EQ(after[field], change[field]) << field;
    EXPECT_EQ(after["username"], "alice_demo");
}

TEST_F(UserRecordTest, PublicProfileShowsNoPrivateFields) {
    // Signing in as Bob serves only to learn his id; the request for his profile still goes out
    // with Alice's token.
    const auto bob = m_service.userId(m_service.signIn("bob_demo"));
    const auto answer = call("GET", "/api/community/user/" + std::to_string(bob));
    ASSERT_EQ(answer["code"], 20000);
    std::vector<std::string> keys;
    for (const auto& [key, value] : answer["data"].items())
        keys.push_back(key);
    std::ranges::sort(keys);
    // The exact list of keys is compared, so any field added to the public profile, such as an
    // e-mail address, fails the test.
    EXPECT_EQ(keys, (std::vector<std::string>{"avatar", "birthday", "gender", "id", "lastLoginTime",
                                              "nickname", "slogan"}));
    EXPECT_EQ(answer["data"]["nickname"], "Bob");

    // A well-formed id that belongs to nobody gets 20003; text that is not a positive number gets
    // 40003.
    EXPECT_EQ(call("GET", "/api/community/user/999999")["code"], 20003);
    EXPECT_EQ(call("GET", "/api/community/user/abc")["code"], 40003);
    EXPECT_EQ(call("GET", "/api/community/user/-1")["code"], 40003);
}

// The demo world leaves Alice one application to answer.
TEST_F(UserRecordTest, FriendApplicationBadgeCountsTheSeededApplication) {
    EXPECT_EQ(call("GET", "/api/chat/user/friend/apply/unread")["data"],
              nlohmann::json({{"unReadCount", 1}}));
}

TEST_F(UserRecordTest, PasswordChangeByTheOldOneSignsOtherDevicesOut) {
    // A second session for the same account under another device name, opened before the change so
    // that there is something to sign out.
    const auto other = m_service.signIn("alice_demo", LiveService::kDemoPassword, "other-device");
    // The refusals come before the successful change because they rely on the demo password still
    // being current. Each has one thing wrong: the old password, a new one equal to the old, then
    // an unacceptable new one.
    EXPECT_EQ(call("PUT", "/api/user/info/pwd",
                   {{"oldPassword", "wrong_one"}, {"newPassword", "fresh_pass1"}})["code"],
              40003);
    EXPECT_EQ(call("PUT", "/api/user/info/pwd",
                   {{"oldPassword", LiveService::kDemoPassword},
                    {"newPassword", LiveService::kDemoPassword}})["code"],
              40003);
    EXPECT_EQ(call("PUT", "/api/user/info/pwd",
                   {{"oldPassword", LiveService::kDemoPassword}, {"newPassword", "x!"}})["code"],
              40003);
    ASSERT_EQ(call("PUT", "/api/user/info/pwd",
                   {{"oldPassword", LiveService::kDemoPassword}, {"newPassword", "fresh_pass1"}})["code"],
              20000);

    // The other device's token has stopped working, while the session that made the change stays
    // valid.
    EXPECT_EQ(m_service.call("GET", "/api/user/info", other)["code"], 40007);
    EXPECT_EQ(info()["username"], "alice_demo");
    EXPECT_FALSE(m_service.signIn("alice_demo", "fresh_pass1", "third").empty());
}

TEST_F(UserRecordTest, PasswordChangeByCodeToTheVerifiedEmail) {
    // The first address is well formed but not Alice's; the second is a phone number, and her
    // record has none.
    EXPECT_EQ(call("GET", "/api/user/info/check/code/someone@else.com?type=1")["code"], 40003);
    EXPECT_EQ(call("GET", "/api/user/info/check/code/13800138000?type=0")["code"], 40003);
    ASSERT_EQ(call("GET", "/api/user/info/check/code/alice@demo.lumivale?type=1")["code"], 20000);
    const auto code = m_service.lastCode("alice@demo.lumivale");

    // The last path segment has to fit the kind of code that was sent. The code is right in both
    // refused calls, and they must not use it up, since the third call succeeds with it.
    EXPECT_EQ(call("PUT", "/api/user/info/pwd/0", {{"code", code}, {"newPassword", "by_code_1"}})["code"],
              40003);
    EXPECT_EQ(call("PUT", "/api/user/info/pwd/2", {{"code", code}, {"newPassword", "by_code_1"}})["code"],
              40003);
    ASSERT_EQ(call("PUT", "/api/user/info/pwd/1", {{"code", code}, {"newPassword", "by_code_1"}})["code"],
              20000);
    EXPECT_FALSE(m_service.signIn("alice_demo", "by_code_1", "another").empty());
}

TEST_F(UserRecordTest, EmailAndPhoneChangeWithACodeToTheNewAddress) {
    // Her own current address is refused as invalid input, while one that belongs to Bob is
    // reported as taken.
    EXPECT_EQ(call("GET", "/api/user/info/code/alice@demo.lumivale?type=1")["code"], 40003);
    EXPECT_EQ(call("GET", "/api/user/info/code/bob@demo.lumivale?type=1")["code"], 20001);
    ASSERT_EQ(call("GET", "/api/user/info/code/alice@new.example?type=1")["code"], 20000);
    const auto code = m_service.lastCode("alice@new.example");
    // Five digits can never equal a six-digit code, so this guess is certain to be wrong. One
    // failed guess leaves the real code usable for the next call.
    EXPECT_EQ(
        call("PUT", "/api/user/info/email", {{"newEmail", "alice@new.example"}, {"code", "12345"}})["code"],
        40003);
    ASSERT_EQ(
        call("PUT", "/api/user/info/email", {{"newEmail", "alice@new.example"}, {"code", code}})["code"],
        20000);
    EXPECT_EQ(info()["email"], "alice@new.example");

    // The phone goes through the same two steps with its own code, looked up by the number it was
    // sent to.
    ASSERT_EQ(call("GET", "/api/user/info/code/13800138000?type=0")["code"], 20000);
    ASSERT_EQ(call("PUT", "/api/user/info/phone",
                   {{"newPhone", "13800138000"}, {"code", m_service.lastCode("13800138000")}})["code"],
              20000);
    EXPECT_EQ(info()["phone"], "13800138000");
    // The flag starts at 0 for this account, so 1 shows that confirming the code also marked the
    // phone as verified.
    EXPECT_EQ(info()["isPhoneVerified"], 1);
}

} // namespace
