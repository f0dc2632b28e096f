// Guessing passwords and flooding registration: a guesser backs off only its own (account, address)
// pair, concurrent guesses cannot pass the limit, names of one account share one budget, and each
// address gets a bounded number of registrations and code requests.
#include "support/live_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>

using namespace lumivale::test;
using namespace std::chrono_literals;

namespace {

// Sends sign-ins, registrations and code requests to a live service from several loopback
// addresses and checks when it stops answering them normally. Each test starts its own service,
// spends a budget of attempts, then makes one more request that would otherwise succeed, so a busy
// answer can only come from the limit. Requests from a second address show whose budget was spent.
constexpr int kWrong = 40003;
constexpr int kBusy = 40004;
constexpr int kSuccess = 20000;

// Opens a new client for each attempt, with source as the address it comes from, so one machine
// can play several guessers. An answer that is not JSON makes parse throw.
int signInFrom(const LiveService& service, const std::string& source, const std::string& account,
               std::string_view password) {
    const nlohmann::json body{{"username", account}, {"password", password}};
    const auto answer = HttpClient("127.0.0.1", service.port(), source)
                            .postJson("/api/user/login/pwd/all", body.dump(), {{"User-Agent", "abuse-test"}});
    return nlohmann::json::parse(answer.body)["code"].get<int>();
}

TEST(SignInAbuseTest, GuessesFromOneAddressDoNotLockTheAccountForAnother) {
    LiveService service;
    // All five guesses are still answered as wrong passwords. The sixth attempt is refused even
    // with the right password, and the same password works from the other address.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(signInFrom(service, "127.0.0.1", "bob_demo", "guess" + std::to_string(i)), kWrong);
    EXPECT_EQ(signInFrom(service, "127.0.0.1", "bob_demo", LiveService::kDemoPassword), kBusy);
    EXPECT_EQ(signInFrom(service, "127.0.0.2", "bob_demo", LiveService::kDemoPassword), kSuccess);
}

TEST(SignInAbuseTest, UsernameAndEmailOfOneAccountShareOneBudget) {
    LiveService service;
    // Below the address's own limit, so only the account's budget can refuse.
    const std::vector<std::string> names{"bob_demo", "BOB@demo.lumivale", "bob_demo", "bob@demo.lumivale",
                                         "Bob_Demo"};
    // Counted per spelling, no name here would come near five: bob_demo has two tries and the
    // others one each. Even with case ignored the split is three and two, so the refusal below
    // needs all five on one account.
    for (const auto& name : names)
        signInFrom(service, "127.0.0.1", name, "wrong-guess");
    EXPECT_EQ(signInFrom(service, "127.0.0.1", "bob@demo.lumivale", LiveService::kDemoPassword), kBusy);
}

TEST(SignInAbuseTest, ConcurrentGuessesCannotPassTheLimit) {
    LiveService service;
    // Declared after the service and so destroyed before it; a future from std::async waits for
    // its thread, so no request outlives the service.
    std::vector<std::future<int>> answers;
    // The async policy gives each guess its own thread. A deferred task would run only at get(),
    // one after another, and nothing would compete.
    for (int i = 0; i < 20; ++i)
        answers.push_back(std::async(std::launch::async, [&service, i] {
            return signInFrom(service, "127.0.0.1", "carol_demo", "guess" + std::to_string(i));
        }));
    int checked = 0;
    for (auto& answer : answers) {
        const auto code = answer.get();
        EXPECT_TRUE(code == kWrong || code == kBusy) << code;
        checked += code == kWrong;
    }
    // Exactly five of the twenty reach the password check and fifteen are turned away. Counting a
    // guess only after checking it would let more through.
    EXPECT_EQ(checked, 5);
}

TEST(SignInAbuseTest, RegistrationsAndCodeRequestsAreLimitedPerAddress) {
    // Lowered to three so that a few requests are enough to reach each limit.
    LiveService service([](lumivale::server::ServerConfig& config) {
        config.accounts.registrationBurst = 3;
        config.accounts.codeRequestBurst = 3;
    });
    // The number makes every username new, so a refusal cannot come from a name already taken.
    const auto registerFrom = [&](const std::string& source, int n) {
        const nlohmann::json body{{"type", 2},
                                  {"username", "flood_user_" + std::to_string(n)},
                                  {"password", "secret_42"},
                                  {"secondPassword", "secret_42"}};
        const auto answer =
            HttpClient("127.0.0.1", service.port(), source)
                .postJson("/api/user/register/v2", body.dump(), {{"User-Agent", "abuse-test"}});
        return nlohmann::json::parse(answer.body)["code"].get<int>();
    };
    const auto codeFrom = [&](const std::string& source, int n) {
        const auto answer =
            HttpClient("127.0.0.1", service.port(), source)
                .get("/api/user/register/code/flood" + std::to_string(n) + "@example.com?type=1");
        return nlohmann::json::parse(answer.body)["code"].get<int>();
    };
    // The two kinds alternate from one address and all six succeed, which needs separate budgets.
    // A shared budget of three would already refuse the code request at i = 1, the fourth request.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(registerFrom("127.0.0.1", i), kSuccess) << i;
        EXPECT_EQ(codeFrom("127.0.0.1", i), kSuccess) << i;
    }
    EXPECT_EQ(registerFrom("127.0.0.1", 3), kBusy);
    EXPECT_EQ(codeFrom("127.0.0.1", 3), kBusy);
    // A fresh address has its full budget while the first one is still refused.
    EXPECT_EQ(registerFrom("127.0.0.3", 4), kSuccess);
    EXPECT_EQ(codeFrom("127.0.0.3", 4), kSuccess);
}

} // namespace
