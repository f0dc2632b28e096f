// Signing in with a password, registering, the username check, and the throttle on guessing.
#include "support/live_service.h"

#include <gtest/gtest.h>

using namespace lumivale::test;

namespace {

// One request that must be refused, with the code and a fragment expected in the message. The name
// only labels a failure.
struct Refusal {
    const char* name;
    nlohmann::json body;
    int code;
    const char* messagePart;
};

class AccountSignInTest : public ::testing::Test {
protected:
    // Sends the body without a session token and returns the whole answer, so that callers can
    // compare code, message or both.
    nlohmann::json signInWith(const nlohmann::json& body, std::string_view agent = "test-agent") {
        return m_service.call("POST", "/api/user/login/pwd/all", {}, body, agent);
    }

    // Built anew for each test along with the fixture. The throttle tests count failures from zero
    // and rely on that.
    LiveService m_service;
};

TEST_F(AccountSignInTest, AnyOfUsernameOrEmailSignsInAndTheTokenOpensTheRecord) {
    // The number is stored without a country code, yet the loop below signs in both with and
    // without the prefix. The e-mail address is tried in another letter case as well.
    m_service.exec("UPDATE users SET phone = '13800138000' WHERE username = 'alice_demo'");
    for (const auto* account : {"alice_demo", "ALICE@demo.lumivale", "13800138000", "+8613800138000"}) {
        const auto token =
            m_service.signIn(account, LiveService::kDemoPassword, std::string("agent-") + account);
        const auto info = m_service.call("GET", "/api/user/info", token);
        EXPECT_EQ(info["data"]["username"], "alice_demo") << account;
    }
}

TEST_F(AccountSignInTest, RefusesBadRequestsNamingTheField) {
    // The code is the same for each case, so only the message fragment shows that the right field
    // was blamed. The 500-character password must be refused as a malformed field, not counted as
    // a wrong guess with a general message.
    const std::vector<Refusal> cases{
        {"no username", {{"password", "x"}}, 40003, "username"},
        {"no password", {{"username", "alice_demo"}}, 40003, "password"},
        {"numeric username", {{"username", 5}, {"password", "x"}}, 40003, "username"},
        {"empty password", {{"username", "alice_demo"}, {"password", ""}}, 40003, "password"},
        {"huge password",
         {{"username", "alice_demo"}, {"password", std::string(500, 'a')}},
         40003,
         "password"},
    };
    for (const auto& c : cases) {
        const auto answer = signInWith(c.body);
        EXPECT_EQ(answer["code"], c.code) << c.name;
        EXPECT_NE(answer["message"].get<std::string>().find(c.messagePart), std::string::npos) << c.name;
    }
}

TEST_F(AccountSignInTest, WrongPasswordAndUnknownAccountAnswerAlike) {
    const auto wrongPassword = signInWith({{"username", "alice_demo"}, {"password", "not-her-password"}});
    const auto unknown = signInWith({{"username", "nobody_here"}, {"password", "whatever1"}});
    EXPECT_EQ(wrongPassword["code"], 40003);
    // Compares the complete answers, not just the codes: a difference in the message would tell a
    // caller which usernames exist.
    EXPECT_EQ(wrongPassword, unknown);
}

TEST_F(AccountSignInTest, RepeatedFailuresBlockTheAccountEvenForTheRightPasswordUntilTheWindowPasses) {
    // Five wrong guesses are still answered as plain wrong passwords; the sixth attempt below is
    // blocked although its password is right.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(signInWith({{"username", "bob_demo"}, {"password", "guess" + std::to_string(i)}})["code"],
                  40003);

    const auto blocked = signInWith({{"username", "bob_demo"}, {"password", LiveService::kDemoPassword}});
    EXPECT_EQ(blocked["code"], 40004);
    EXPECT_NE(blocked["message"].get<std::string>().find("次数过多"), std::string::npos);

    // Moves the service's clock instead of waiting. The same request that was just blocked must
    // then succeed.
    m_service.advance(std::chrono::minutes(16));
    EXPECT_EQ(signInWith({{"username", "bob_demo"}, {"password", LiveService::kDemoPassword}})["code"],
              20000);
}

TEST_F(AccountSignInTest, RepeatedFailuresFromOneAddressBlockItAcrossAccounts) {
    // Each guess names a different account, so none comes near the five failures that block a
    // single account. The refusal of carol_demo, who has no failure of her own, can only come from
    // the shared address.
    for (int i = 0; i < 20; ++i)
        signInWith({{"username", "someone_" + std::to_string(i)}, {"password", "guess123"}});
    EXPECT_EQ(signInWith({{"username", "carol_demo"}, {"password", LiveService::kDemoPassword}})["code"],
              40004);
}

TEST_F(AccountSignInTest, DisabledAccountIsRefusedOnlyWithTheRightPassword) {
    m_service.exec("UPDATE users SET status = 0 WHERE username = 'carol_demo'");
    // A wrong password gets the usual answer, so the disabled state is revealed only to someone
    // who knows the right one.
    EXPECT_EQ(signInWith({{"username", "carol_demo"}, {"password", "wrong-one"}})["code"], 40003);
    EXPECT_EQ(signInWith({{"username", "carol_demo"}, {"password", LiveService::kDemoPassword}})["code"],
              40008);
}

TEST_F(AccountSignInTest, PasswordRegistrationThenSignIn) {
    const auto answer = m_service.call("POST", "/api/user/register/v2", {},
                                       {{"type", 2},
                                        {"username", "newcomer_1"},
                                        {"password", "secret_42"},
                                        {"secondPassword", "secret_42"}});
    ASSERT_EQ(answer["code"], 20000) << answer.dump();
    // The registration's data is a session token, used here directly before any separate sign-in.
    const auto info = m_service.call("GET", "/api/user/info", answer["data"].get<std::string>())["data"];
    EXPECT_EQ(info["username"], "newcomer_1");
    EXPECT_EQ(info["isPasswordVerified"], 1);
    EXPECT_EQ(info["isEmailVerified"], 0);

    const auto token = m_service.signIn("newcomer_1", "secret_42", "another-agent");
    EXPECT_FALSE(token.empty());
    // Here 20001 means taken and 20000 means free. The name was registered in lower case, so
    // asking in capitals shows that case does not make a new name.
    EXPECT_EQ(m_service.call("GET", "/api/user/exist?username=NEWCOMER_1")["code"], 20001);
    EXPECT_EQ(m_service.call("GET", "/api/user/exist?username=still_free")["code"], 20000);
}

TEST_F(AccountSignInTest, RegistrationEnforcesTheFormRules) {
    const nlohmann::json good{
        {"type", 2}, {"username", "fresh_user"}, {"password", "secret_42"}, {"secondPassword", "secret_42"}};
    // Copies the valid form and replaces one field, so each refusal has a single cause and the
    // valid form stays unchanged for the next case.
    const auto with = [&](const char* field, nlohmann::json value) {
        auto body = good;
        body[field] = std::move(value);
        return body;
    };
    // The taken name is well formed and therefore gets 20001 instead of the 40003 for a bad field.
    // Type 1 fails on the e-mail because the valid form carries none.
    const std::vector<Refusal> cases{
        {"type out of range", with("type", 7), 40003, "type"},
        {"username too short", with("username", "abc"), 40003, "username"},
        {"username starts with digit", with("username", "1abcdefg"), 40003, "username"},
        {"username with dash", with("username", "abc-defg"), 40003, "username"},
        {"password with symbol", with("password", "secret!42"), 40003, "password"},
        {"passwords differ", with("secondPassword", "secret_43"), 40003, "secondPassword"},
        {"taken username", with("username", "alice_demo"), 20001, "用户名"},
        {"e-mail type without code", with("type", 1), 40003, "email"},
    };
    for (const auto& c : cases) {
        const auto answer = m_service.call("POST", "/api/user/register/v2", {}, c.body);
        EXPECT_EQ(answer["code"], c.code) << c.name << answer.dump();
        EXPECT_NE(answer["message"].get<std::string>().find(c.messagePart), std::string::npos)
            << c.name << answer.dump();
    }
}

} // namespace
