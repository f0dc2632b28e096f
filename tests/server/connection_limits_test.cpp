// What one caller can hold of the service: a stalled request is cut off after the read timeout, and
// connections beyond the cap wait their turn instead of starving the others.
#include "support/in_process_server.h"
#include "support/tcp_connection.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace lumivale::server;
using namespace lumivale::test;
using namespace std::chrono_literals;

namespace {

constexpr auto kHealthRequest =
    "GET /api/res/system/constant HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n";

TEST(ConnectionLimitsTest, StalledRequestIsClosedAfterTheReadTimeout) {
    TempDir dir;
    InProcessServer server(dir.path() / "data", [](ServerConfig& config) { config.limits.readTimeout = 1s; });
    TcpConnection stalled("127.0.0.1", server.port());
    stalled.sendAll("GET /api/res/system/constant HTTP/1.1\r\nHost: t\r\n");

    const auto started = std::chrono::steady_clock::now();
    std::string received;
    while (stalled.receiveSome(received)) {
    }

    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_EQ(server.client().get("/api/res/system/constant").status, 200);
}

// Past the cap a connection is closed at once, and the slot of one that closes (or was refused)
// serves the next.
TEST(ConnectionLimitsTest, ConnectionsOverTheCapAreClosedUntilASlotFrees) {
    TempDir dir;
    InProcessServer server(dir.path() / "data",
                           [](ServerConfig& config) { config.limits.maxConnections = 2; });
    const auto ask = [&] {
        TcpConnection connection("127.0.0.1", server.port(), 2s);
        std::string received;
        try {
            connection.sendAll(kHealthRequest);
            while (connection.receiveSome(received)) {
            }
        } catch (const TransportError&) {
        }
        return received;
    };
    std::vector<std::unique_ptr<TcpConnection>> idle;
    for (int i = 0; i < 2; ++i)
        idle.push_back(std::make_unique<TcpConnection>("127.0.0.1", server.port()));
    std::this_thread::sleep_for(200ms);

    const auto started = std::chrono::steady_clock::now();
    for (int refused = 0; refused < 5; ++refused)
        EXPECT_EQ(ask(), "") << "answered beyond the cap";
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1500ms) << "refused connections were left waiting";
    idle.pop_back();
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(ask().starts_with("HTTP/1.1 200"));
    // The service sees that connection close a moment after the client has its answer.
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(ask().starts_with("HTTP/1.1 200")) << "refused connects must not use up the budget";
}

} // namespace
