#pragma once

#include "support/http_client.h"
#include "support/tcp_connection.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lumivale::test {

// The service answered the upgrade request with something other than 101.
class WsRefused : public std::runtime_error {
public:
    explicit WsRefused(HttpResponse refusal)
        : std::runtime_error("WebSocket handshake refused with " + std::to_string(refusal.status))
        , response(std::move(refusal)) {}

    HttpResponse response;
};

// A minimal WebSocket client over a blocking TCP connection: masked frames out, unfragmented frames
// in; enough to talk to the push channel the way a client does.
class WsClient {
public:
    static constexpr std::uint8_t kText = 0x1;
    static constexpr std::uint8_t kClose = 0x8;
    static constexpr std::uint8_t kPing = 0x9;

    struct Frame {
        std::uint8_t opcode = 0;
        std::string payload;
    };

    // `extraHeaders`: whole header lines, each ending in CRLF.
    WsClient(const std::string& host, std::uint16_t port, std::string_view target,
             std::chrono::milliseconds timeout = std::chrono::seconds(5), std::string_view extraHeaders = {});

    void sendText(std::string_view text) { sendFrame(kText, text); }
    void sendFrame(std::uint8_t opcode, std::string_view payload);
    // Bytes as they are, for frames no well-behaved client would send.
    void sendRaw(std::string_view bytes) { m_connection.sendAll(bytes); }

    // The next frame; nothing once the service has closed the connection.
    std::optional<Frame> next();
    // The next text frame as JSON; throws TransportError when the connection ends first.
    nlohmann::json nextJson();
    // Reads until the service closes; answers whether a close frame came before the end.
    bool waitForClose();

private:
    bool fill(std::size_t bytes);

    TcpConnection m_connection;
    std::string m_buffer;
    bool m_closeSent = false;
};

} // namespace lumivale::test
