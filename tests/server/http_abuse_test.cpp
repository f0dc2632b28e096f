// What one caller can take from the HTTP side: connections per address (idle or upgraded to push),
// the password-hashing pool, and the I/O threads during a registration flood; HEAD answers wherever
// GET does.
#include "support/live_service.h"
#include "support/tcp_connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <optional>
#include <thread>

using namespace lumivale::test;
using namespace std::chrono_literals;

namespace {

// Loads a running service with more than one caller should get and checks that others are still
// answered. Each test starts its own service, most with the limit under test lowered, or with
// limits that would stop the flood raised. Raw sockets are used where the test must hold a
// connection open, choose its source address or see the exact bytes; the clients do the rest. The
// time limits are wall-clock times, so a very slow machine can affect them.
constexpr auto kTrivial = "/api/res/system/constant";

// Sends one request and reads until the server closes, which the Connection header asks for. A
// connection cut during the exchange returns whatever had arrived, so an empty string means that
// no answer came. The source picks the local address the server sees.
std::string rawGet(std::uint16_t port, const std::string& source = {}) {
    TcpConnection connection("127.0.0.1", port, 2s, source);
    std::string received;
    try {
        connection.sendAll(std::string("GET ") + kTrivial +
                           " HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
        while (connection.receiveSome(received)) {
        }
    } catch (const TransportError&) {
    }
    return received;
}

TEST(HttpAbuseTest, OneAddressCannotTakeEveryConnection) {
    LiveService service(
        [](lumivale::server::ServerConfig& config) { config.limits.maxConnectionsPerAddress = 3; });
    std::vector<std::unique_ptr<TcpConnection>> idle;
    for (int i = 0; i < 3; ++i)
        idle.push_back(std::make_unique<TcpConnection>("127.0.0.1", service.port()));
    // Connecting can finish before the server has accepted and counted the socket, so it gets a
    // moment to catch up.
    std::this_thread::sleep_for(200ms);

    EXPECT_EQ(rawGet(service.port(), "127.0.0.1"), "") << "a fourth connection from the same address";
    EXPECT_TRUE(rawGet(service.port(), "127.0.0.2").starts_with("HTTP/1.1 200"));
    // Closing one socket must give its place back; the wait after it lets the server notice.
    idle.pop_back();
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(rawGet(service.port(), "127.0.0.1").starts_with("HTTP/1.1 200"));
}

// The push limits are raised to the number of sockets opened, since here one session holds all
// 1024 of them.
TEST(HttpAbuseTest, SignInAnswersWithinASecondBesideIdleAndPushSocketFloods) {
    constexpr int kIdle = 2000;
    constexpr int kPush = 1024;
    LiveService service([](lumivale::server::ServerConfig& config) {
        config.push.maxPerSession = kPush;
        config.push.maxPerUser = kPush;
        config.push.maxPerAddress = kPush;
    });
    const auto token = service.signIn("alice_demo", LiveService::kDemoPassword, "flooding-device");
    std::vector<std::unique_ptr<WsClient>> push;
    for (int i = 0; i < kPush; ++i)
        push.push_back(service.connectPush(token));
    // Silent sockets from another address: they never send a request head.
    std::vector<std::unique_ptr<TcpConnection>> idle;
    for (int i = 0; i < kIdle; ++i)
        idle.push_back(std::make_unique<TcpConnection>("127.0.0.1", service.port(), 2s, "127.0.0.2"));

    // The clock starts once both floods are in place, so it times the sign-in and not the opening
    // of some 3000 sockets.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(service.signIn("bob_demo").empty());
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
}

TEST(HttpAbuseTest, HeadAnswersWhereGetDoes) {
    LiveService service;
    const auto client = HttpClient("127.0.0.1", service.port());
    for (const auto* target : {kTrivial, "/api/user/exist?username=somebody_new"}) {
        const auto get = client.get(target);
        // A raw connection shows any body bytes sent after the head, which an HTTP client might
        // hide.
        TcpConnection connection("127.0.0.1", service.port());
        connection.sendAll(std::string("HEAD ") + target +
                           " HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
        std::string head;
        while (connection.receiveSome(head)) {
        }
        EXPECT_TRUE(head.starts_with("HTTP/1.1 " + std::to_string(get.status))) << target << head;
        // The length must be that of the body GET returned, even though HEAD sends none.
        EXPECT_NE(head.find("Content-Length: " + std::to_string(get.body.size())), std::string::npos) << head;
        EXPECT_TRUE(head.ends_with("\r\n\r\n")) << "a body came with the head: " << head;
    }
}

TEST(HttpAbuseTest, AMethodAPathDoesNotTakeAnswers405WithWhatItTakes) {
    LiveService service;
    const auto client = HttpClient("127.0.0.1", service.port());
    const struct {
        const char* method;
        const char* target;
        int status;
        // Empty when the answer must have no Allow header, as for a path that doesn't exist. A
        // path that takes GET lists HEAD as well.
        std::optional<std::string> allow;
    } cases[] = {
        {"DELETE", kTrivial, 405, "GET, HEAD"},
        {"GET", "/api/user/login/pwd/all", 405, "POST"},
        {"GET", "/api/no/such/route", 404, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto response = client.request(c.method, c.target);
        EXPECT_EQ(response.status, c.status) << c.method << " " << c.target;
        EXPECT_EQ(response.header("Allow"), c.allow) << c.method << " " << c.target;
    }
}

TEST(HttpAbuseTest, AFullHashingQueueAnswersBusyAtOnce) {
    LiveService service([](lumivale::server::ServerConfig& config) {
        // One thread and one waiting place leave room for about two sign-ins at a time, so twelve
        // at once must overflow.
        config.limits.slowThreads = 1;
        config.limits.slowQueue = 1;
    });
    std::vector<std::future<int>> answers;
    for (int i = 0; i < 12; ++i)
        answers.push_back(std::async(std::launch::async, [&service, i] {
            return service
                .call("POST", "/api/user/login/pwd/all", {},
                      {{"username", "user_" + std::to_string(i)}, {"password", "guess_123"}})["code"]
                .get<int>();
        }));
    int busy = 0;
    for (auto& answer : answers)
        busy += answer.get() == 40004;
    // How many are turned away depends on timing, so the test asks for at least one.
    EXPECT_GT(busy, 0);
}

TEST(HttpAbuseTest, TrivialRequestsStayFastDuringARegistrationFlood) {
    // The allowance is raised so that registrations keep reaching the server instead of being
    // refused early.
    LiveService service(
        [](lumivale::server::ServerConfig& config) { config.accounts.registrationBurst = 100'000; });
    std::atomic<bool> flooding{true};
    std::vector<std::thread> flood;
    for (int t = 0; t < 8; ++t)
        flood.emplace_back([&, t] {
            // Thread and counter make each name new, such as flood_3_17, so no registration fails
            // as a duplicate of another.
            for (int i = 0; flooding; ++i) {
                try {
                    service.call("POST", "/api/user/register/v2", {},
                                 {{"type", 2},
                                  {"username", "flood_" + std::to_string(t) + "_" + std::to_string(i)},
                                  {"password", "secret_42"},
                                  {"secondPassword", "secret_42"}});
                } catch (const std::exception&) {
                    // A refused or dropped registration is part of a flood.
                }
            }
        });
    // Lets the flood build up before the first request is timed.
    std::this_thread::sleep_for(300ms);
    std::vector<double> millis;
    const auto client = HttpClient("127.0.0.1", service.port());
    for (int i = 0; i < 40; ++i) {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(client.get(kTrivial).status, 200);
        millis.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
        std::this_thread::sleep_for(25ms);
    }
    // Must be cleared before the joins, because the threads loop until they see it.
    flooding = false;
    for (auto& thread : flood)
        thread.join();
    std::ranges::sort(millis);
    // Takes the value at index 20 of the 40 sorted times, so a few slow requests don't fail the
    // test but a general slowdown does.
    EXPECT_LT(millis[millis.size() / 2], 20.0);
}

} // namespace
