// What one caller can hold of the service: a stalled request is cut off after the read timeout, and
// connections beyond the cap wait their turn instead of starving the others.
#include "support/in_process_server.h"
#include "support/tcp_connection.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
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

TEST(ConnectionLimitsTest, ConnectionsOverTheCapWaitForAFreeSlot) {
    TempDir dir;
    InProcessServer server(dir.path() / "data",
                           [](ServerConfig& config) { config.limits.maxConnections = 2; });
    std::vector<std::unique_ptr<TcpConnection>> idle;
    for (int i = 0; i < 2; ++i)
        idle.push_back(std::make_unique<TcpConnection>("127.0.0.1", server.port()));

    TcpConnection waiting("127.0.0.1", server.port(), 500ms);
    waiting.sendAll(kHealthRequest);
    std::string received;
    EXPECT_THROW(waiting.receiveSome(received), TransportError) << "answered beyond the cap: " << received;

    idle.pop_back();
    while (waiting.receiveSome(received)) {
    }
    EXPECT_TRUE(received.starts_with("HTTP/1.1 200")) << received;
}

} // namespace
