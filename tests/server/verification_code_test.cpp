// Six-digit codes: cooldown per address, expiry, single use, limited guesses; registration and
// sign-in by e-mail or phone code.
#include "support/live_service.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

using namespace lumivale::test;

namespace {

// Written in lower case and without an account at the start, so a test can register it and look
// its codes up by this spelling.
constexpr std::string_view kNewEmail = "new.person@example.com";

class VerificationCodeTest : public ::testing::Test {
protected:
    // The kind is "register" or "login" and becomes part of the path. Type "1" stands for e-mail
    // and "0" for phone. The address goes into the URL as it is, without escaping.
    nlohmann::json requestCode(std::string_view kind, std::string_view address, std::string_view type = "1") {
        return m_service.call("GET", "/api/user/" + std::string(kind) + "/code/" + std::string(address) +
                                         "?type=" + std::string(type));
    }
    // Always registers kNewEmail, so the code must have been requested for that address. The empty
    // braces mean no session token.
    nlohmann::json registerByEmail(std::string_view username, std::string_view code) {
        return m_service.call("POST", "/api/user/register/v2", {},
                              {{"type", 1}, {"username", username}, {"email", kNewEmail}, {"code", code}});
    }
    // Gives a code certain to differ from the real one: "000000", or "111111" when the real one is
    // "000000".
    static std::string wrong(const std::string& code) { return code == "000000" ? "111111" : "000000"; }

    LiveService m_service;
};

TEST_F(VerificationCodeTest, RegistrationByEmailCodeThenSignInByEmailCode) {
    ASSERT_EQ(requestCode("register", kNewEmail)["code"], 20000);
    const auto code = m_service.lastCode(kNewEmail);
    ASSERT_EQ(code.size(), 6u);

    const auto registered = registerByEmail("mail_person", code);
    ASSERT_EQ(registered["code"], 20000) << registered.dump();
    const auto info = m_service.call("GET", "/api/user/info", registered["data"].get<std::string>())["data"];
    EXPECT_EQ(info["email"], kNewEmail);
    EXPECT_EQ(info["isEmailVerified"], 1);
    // The account was made without a password, so it has none to verify.
    EXPECT_EQ(info["isPasswordVerified"], 0);

    // Moves past the one-minute cooldown that the registration code started for this address.
    m_service.advance(std::chrono::seconds(61));
    // Requested in mixed case but looked up and used in lower case, so the service has to treat
    // both spellings as one address.
    ASSERT_EQ(requestCode("login", "New.Person@Example.com")["code"], 20000);
    const auto signedIn = m_service.call("POST", "/api/user/login/email", {},
                                         {{"email", kNewEmail}, {"code", m_service.lastCode(kNewEmail)}});
    EXPECT_EQ(signedIn["code"], 20000) << signedIn.dump();
}

TEST_F(VerificationCodeTest, PhoneCodeSignsInTheAccountWithThatPhone) {
    // Written straight into the database, so this test does not depend on the phone-change calls.
    m_service.exec("UPDATE users SET phone = '13912345678' WHERE username = 'bob_demo'");
    ASSERT_EQ(requestCode("login", "13912345678", "0")["code"], 20000);
    const auto answer =
        m_service.call("POST", "/api/user/login/phone", {},
                       {{"phone", "13912345678"}, {"code", m_service.lastCode("13912345678")}});
    ASSERT_EQ(answer["code"], 20000) << answer.dump();
    EXPECT_EQ(m_service.call("GET", "/api/user/info", answer["data"].get<std::string>())["data"]["username"],
              "bob_demo");
}

TEST_F(VerificationCodeTest, CodeRequestsAreChecked) {
    // The "no type" row sends "?type=" with nothing after it. The last two rows mirror each other:
    // registration needs an address without an account, sign-in needs one with an account.
    const struct {
        const char* name;
        std::string kind, address, type;
        int code;
    } cases[] = {
        {"bad type", "register", "a@b.cd", "3", 40003},
        {"no type", "register", "a@b.cd", "", 40003},
        {"bad e-mail", "register", "not-an-address", "1", 40003},
        {"bad phone", "register", "12345", "0", 40003},
        {"e-mail already registered", "register", "alice@demo.lumivale", "1", 20001},
        {"sign-in code for nobody", "login", "ghost@example.com", "1", 20003},
    };
    for (const auto& c : cases)
        EXPECT_EQ(requestCode(c.kind, c.address, c.type)["code"], c.code) << c.name;
    // Refused requests must not have produced a code either.
    EXPECT_TRUE(m_service.lastCode("a@b.cd").empty());
}

TEST_F(VerificationCodeTest, OneCodePerAddressPerMinute) {
    ASSERT_EQ(requestCode("register", kNewEmail)["code"], 20000);
    // After 30 of the 60 seconds, 30 are left, which is the figure the message has to name.
    m_service.advance(std::chrono::seconds(30));
    const auto busy = requestCode("register", kNewEmail);
    EXPECT_EQ(busy["code"], 40004);
    EXPECT_NE(busy["message"].get<std::string>().find("30秒"), std::string::npos) << busy.dump();

    // 30 + 31 = 61 seconds since the first code, just past the cooldown. The refused request in
    // between must not have restarted it.
    m_service.advance(std::chrono::seconds(31));
    EXPECT_EQ(requestCode("register", kNewEmail)["code"], 20000);
}

TEST_F(VerificationCodeTest, ExpiredCodeIsRefused) {
    ASSERT_EQ(requestCode("register", kNewEmail)["code"], 20000);
    const auto code = m_service.lastCode(kNewEmail);
    // One second past the five-minute lifetime.
    m_service.advance(std::chrono::minutes(5) + std::chrono::seconds(1));
    EXPECT_EQ(registerByEmail("late_person", code)["code"], 40003);
}

TEST_F(VerificationCodeTest, CodeWorksOnceAndOnlyForItsPurpose) {
    ASSERT_EQ(requestCode("register", kNewEmail)["code"], 20000);
    const auto code = m_service.lastCode(kNewEmail);
    // A registration code does not sign in (and the address has no account yet anyway).
    EXPECT_EQ(
        m_service.call("POST", "/api/user/login/email", {}, {{"email", kNewEmail}, {"code", code}})["code"],
        40003);
    // Succeeds only if the failed sign-in above left the code unused.
    ASSERT_EQ(registerByEmail("first_person", code)["code"], 20000);
    // The address now has an account, and that is reported rather than the spent code.
    EXPECT_EQ(registerByEmail("second_person", code)["code"], 20001);
    // Removing the account frees the address again, so the refusal that follows can only come from
    // the code having been used.
    m_service.exec("DELETE FROM users WHERE username = 'first_person'");
    EXPECT_EQ(registerByEmail("second_person", code)["code"], 40003);
}

TEST_F(VerificationCodeTest, FiveWrongGuessesBurnTheCode) {
    ASSERT_EQ(requestCode("register", kNewEmail)["code"], 20000);
    const auto code = m_service.lastCode(kNewEmail);
    // Exactly five wrong guesses, each answered like any bad code, with no hint that the limit is
    // near.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(registerByEmail("guessing_person", wrong(code))["code"], 40003);
    // The right code now fails as well. The clock has not been moved, so expiry is not the cause.
    EXPECT_EQ(registerByEmail("guessing_person", code)["code"], 40003);
}

TEST_F(VerificationCodeTest, TakenUsernameDoesNotUseUpTheCode) {
    ASSERT_EQ(requestCode("register", kNewEmail)["code"], 20000);
    const auto code = m_service.lastCode(kNewEmail);
    // The name is taken, so the call fails although the code is right; the next call succeeds with
    // the same code and another name.
    EXPECT_EQ(registerByEmail("alice_demo", code)["code"], 20001);
    EXPECT_EQ(registerByEmail("unused_name", code)["code"], 20000);
}

TEST_F(VerificationCodeTest, CodesAreStoredOnlyAsHashes) {
    ASSERT_EQ(requestCode("register", kNewEmail)["code"], 20000);
    const auto code = m_service.lastCode(kNewEmail);
    // A second, read-only connection to the service's own database file, so the check sees the
    // stored bytes rather than an answer from the API.
    SQLite::Database database((m_service.dataDir() / "lumivale.db").string(), SQLite::OPEN_READONLY);
    SQLite::Statement rows(database, "SELECT * FROM verification_codes");
    // There must be a row to inspect; without one the loop would check nothing and the test would
    // pass.
    ASSERT_TRUE(rows.executeStep());
    // Goes through whatever columns SELECT * returns, so a column added later is searched too.
    for (int i = 0; i < rows.getColumnCount(); ++i) {
        const auto column = rows.getColumn(i);
        // Built from pointer and length, because a binary value may contain zero bytes that would
        // cut a C string short.
        const std::string bytes(static_cast<const char*>(column.getBlob()), column.getBytes());
        EXPECT_EQ(bytes.find(code), std::string::npos) << rows.getColumnName(i);
    }
}

} // namespace
