// What a hostile push client can do to the service: announce huge frames, open the channel from a
// foreign page, name a user twice while it never reads.
#include "support/live_service.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <thread>

using namespace lumivale::test;
using namespace std::chrono_literals;

namespace {

// Plays a badly behaved WebSocket client against a LiveService started by the test with its own
// settings. The tests sign in demo accounts, open push sockets with their tokens, then send raw
// frames, stop reading or open too many. The outcome is read from the close code, from the HTTP
// status of a refused handshake, or from the service still answering afterwards. The service
// shares the test's process, so the test's own memory figures include it.
constexpr int kMessage = 1;
constexpr std::uint16_t kCloseTooBig = 1009;

// Current resident memory of this process, unlike a peak figure: it can fall again. The kernel
// gives it in kB, hence the factor 1024.
std::size_t residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:"))
            return std::stoull(line.substr(6)) * 1024;
    throw std::runtime_error("no VmRSS");
}

// A masked binary frame's header announcing `length` bytes, without the payload.
std::string frameHeader(std::uint64_t length) {
    // 0x82 marks a final frame of binary type. In the second byte 0x80 is the mask bit, and 127
    // announces that the length follows in eight bytes.
    std::string header{static_cast<char>(0x82), static_cast<char>(0x80 | 127)};
    // Highest byte first: 65537 becomes 00 00 00 00 00 01 00 01.
    for (int shift = 56; shift >= 0; shift -= 8)
        header += static_cast<char>((length >> shift) & 0xFF);
    return header + std::string("\x01\x02\x03\x04", 4);
}

// The close code the service sent, skipping what came before it; nothing when it never closed.
std::optional<std::uint16_t> closeCode(WsClient& socket) {
    try {
        // A close payload starts with the code, high byte first: 03 F1 is 3 * 256 + 241 = 1009.
        // The casts to uint8_t keep a byte such as F1 from turning negative where char is signed.
        // A connection cut without a close frame ends in the catch and yields nothing.
        while (const auto frame = socket.next())
            if (frame->opcode == WsClient::kClose && frame->payload.size() >= 2)
                return static_cast<std::uint16_t>(static_cast<std::uint8_t>(frame->payload[0]) << 8 |
                                                  static_cast<std::uint8_t>(frame->payload[1]));
    } catch (const TransportError&) {
    }
    return std::nullopt;
}

TEST(PushAbuseTest, AnnouncedPayloadAboveTheLimitIsRefusedBeforeItIsRead) {
    LiveService service;
    const auto token = service.signIn("alice_demo");
    const auto before = residentBytes();
    // One byte above 64 KiB, 1 GiB, and the largest length the protocol can express, since its top
    // bit must be zero.
    const std::vector<std::uint64_t> hostile{64 * 1024 + 1, 1ULL << 30, (1ULL << 63) - 1};
    for (const auto length : hostile) {
        auto socket = service.connectPush(token);
        // Three payload bytes follow and no more, so a service that waited for the announced
        // payload would not answer. The close has to come from the header alone.
        socket->sendRaw(frameHeader(length) + "abc");
        EXPECT_EQ(closeCode(*socket), kCloseTooBig) << length;
    }
    EXPECT_LT(residentBytes(), before + 64 * 1024 * 1024);
}

TEST(PushAbuseTest, FramesUpToTheLimitKeepTheConnection) {
    LiveService service;
    const auto token = service.signIn("alice_demo");
    auto socket = service.connectPush(token);
    // Exactly 65536 bytes, the largest size still accepted.
    socket->sendText(std::string(64 * 1024, 'x'));
    service.push({service.userId(token)}, kMessage, {{"n", 1}});
    auto frame = socket->nextJson();
    // Skips frames of other types that arrive before the pushed one. Getting the pushed one shows
    // the connection outlived the large frame.
    while (frame["data"]["type"] != kMessage)
        frame = socket->nextJson();
    EXPECT_EQ(frame["data"]["data"]["n"], 1);
}

TEST(PushAbuseTest, BrowserOriginsMustBeAllowed) {
    LiveService service;
    const auto token = service.signIn("alice_demo");
    // An empty header stands for a client that sends no Origin, which is let in. "null" is a real
    // value that browsers send for opaque origins, so it must not pass as a missing one.
    const std::vector<std::pair<std::string, bool>> cases{
        {"", true},
        {"Origin: app://localhost\r\n", true},
        {"Origin: https://evil.example\r\n", false},
        {"Origin: null\r\n", false},
    };
    for (const auto& [header, accepted] : cases) {
        try {
            // The constructor throws WsRefused when the handshake is turned down, so reaching the
            // next line means acceptance.
            WsClient socket("127.0.0.1", service.port(), "/ws/?Authorization=" + token, 5s, header);
            EXPECT_TRUE(accepted) << header;
        } catch (const WsRefused& refused) {
            EXPECT_FALSE(accepted) << header;
            EXPECT_EQ(refused.response.status, 403) << header;
        }
    }
}

TEST(PushAbuseTest, AUserNamedTwiceGetsOneFrameAndItsStalledSocketIsCutOnce) {
    LiveService service([](lumivale::server::ServerConfig& config) {
        // The long idle timeout keeps the silent sleeper from being closed for idleness, so
        // overflow is what cuts it. The queue has room for fewer than four frames of 64 KiB plus
        // their JSON.
        config.push.idleTimeout = 60s;
        config.push.maxQueuedBytes = 256 * 1024;
    });
    const auto sleeper = service.signIn("alice_demo", LiveService::kDemoPassword, "sleeper");
    const auto reader = service.signIn("alice_demo", LiveService::kDemoPassword, "reader");
    auto sleeping = service.connectPush(sleeper);
    auto reading = service.connectPush(reader);
    const auto alice = service.userId(reader);
    const std::string chunk(64 * 1024, 'x');

    // Far more than socket buffers hold, so the sleeper overflows while named twice.
    for (int i = 0; i < 300; ++i) {
        service.push({alice, alice}, kMessage, {{"i", i}, {"chunk", chunk}});
        // Also catches duplicates: a second copy of frame 0 would be read where 1 is expected.
        ASSERT_EQ(reading->nextJson()["data"]["data"]["i"], i);
    }
    EXPECT_NO_THROW(sleeping->waitForClose());
}

TEST(PushAbuseTest, PushSocketsDoNotHoldHttpConnectionSlots) {
    LiveService service([](lumivale::server::ServerConfig& config) {
        // Eight push sockets are twice the connection limit, and the session cap is raised to 16
        // so that it does not refuse them first.
        config.limits.maxConnections = 4;
        config.push.maxPerSession = 16;
    });
    const auto token = service.signIn("alice_demo");
    std::vector<std::unique_ptr<WsClient>> sockets;
    for (int i = 0; i < 8; ++i)
        sockets.push_back(service.connectPush(token));

    TcpConnection probe("127.0.0.1", service.port(), 1s);
    probe.sendAll("GET /api/res/system/constant HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
    std::string received;
    // Data is appended to `received` until the service closes the connection, which the request
    // asked for.
    while (probe.receiveSome(received)) {
    }
    EXPECT_TRUE(received.starts_with("HTTP/1.1 200")) << received;
}

TEST(PushAbuseTest, EachSessionUserAndAddressHasACap) {
    using lumivale::server::ServerConfig;
    // Each case lowers one cap to 2 and varies the sign-ins so that this cap is the one reached:
    // one session three times, three devices of one user, or three users from the same loopback
    // address.
    const struct {
        const char* name;
        std::function<void(ServerConfig&)> adjust;
        std::vector<std::pair<std::string, std::string>> signIns; // account, device
    } cases[] = {
        {"session",
         [](ServerConfig& c) { c.push.maxPerSession = 2; },
         {{"alice_demo", "one"}, {"alice_demo", "one"}, {"alice_demo", "one"}}},
        {"user",
         [](ServerConfig& c) { c.push.maxPerUser = 2; },
         {{"alice_demo", "one"}, {"alice_demo", "two"}, {"alice_demo", "three"}}},
        {"address",
         [](ServerConfig& c) { c.push.maxPerAddress = 2; },
         {{"alice_demo", "one"}, {"bob_demo", "one"}, {"carol_demo", "one"}}},
    };
    for (const auto& c : cases) {
        LiveService service(c.adjust);
        std::vector<std::unique_ptr<WsClient>> open;
        std::map<std::string, std::string> tokens;
        for (std::size_t i = 0; i < c.signIns.size(); ++i) {
            const auto& [account, device] = c.signIns[i];
            const auto key = account + "/" + device;
            // A repeated account and device reuse their token, which keeps the "session" case
            // within a single session.
            if (!tokens.contains(key))
                tokens[key] = service.signIn(account, LiveService::kDemoPassword, device);
            try {
                open.push_back(service.connectPush(tokens[key]));
                EXPECT_LT(i, 2U) << c.name << ": accepted past the cap";
            } catch (const WsRefused& refused) {
                EXPECT_EQ(i, 2U) << c.name;
                EXPECT_EQ(refused.response.status, 429) << c.name;
            }
        }
        // A closed socket gives its place back.
        open.front()->sendFrame(WsClient::kClose, "\x03\xe8");
        EXPECT_TRUE(open.front()->waitForClose()) << c.name;
        bool admitted = false;
        // The place may be freed slightly after the client sees the close, so the test retries for
        // about a second.
        for (int attempt = 0; attempt < 50 && !admitted; ++attempt) {
            try {
                // Takes the last token in key order. Whose it is does not matter, as all of them
                // count against the same cap.
                open.push_back(service.connectPush(tokens.rbegin()->second));
                admitted = true;
            } catch (const WsRefused&) {
                std::this_thread::sleep_for(20ms);
            }
        }
        EXPECT_TRUE(admitted) << c.name;
    }
}

TEST(PushAbuseTest, DeeplyNestedDevPushIsRefusedAndTheServiceLivesOn) {
    LiveService service;
    // Deep enough to exhaust the stack of a parser that recurses per level, though the body is
    // only about 200 KB.
    const std::size_t depth = 100'000;
    const auto body =
        R"({"userIds":[1],"type":1,"data":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
    const auto answer = HttpClient("127.0.0.1", service.port()).postJson("/api/dev/push", body);
    EXPECT_EQ(nlohmann::json::parse(answer.body)["code"], 40003);
    // A second request shows that the service still works after the refusal.
    EXPECT_EQ(service.call("GET", "/api/res/system/constant")["code"], 20000);
}

} // namespace
