/*
 * Speaks the client side of WebSocket over a TcpConnection: the handshake, masked frames out and
 * frames in. Received bytes collect in m_buffer, which keeps what is left over between calls; fill
 * tops it up and next takes one frame off its front. nextJson and waitForClose both loop over
 * next, so a frame one of them skips is gone for the other. m_closeSent keeps waitForClose from
 * sending a second close frame.
 */
#include "support/ws_client.h"

#include <random>

namespace lumivale::test {

WsClient::WsClient(const std::string& host, std::uint16_t port, std::string_view target,
                   std::chrono::milliseconds timeout, std::string_view extraHeaders)
    : m_connection(host, port, timeout) {
    // Each line in extraHeaders must bring its own line end, because the blank line follows
    // directly.
    m_connection.sendAll("GET " + std::string(target) + " HTTP/1.1\r\nHost: " + host + ":" +
                         std::to_string(port) +
                         "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                         "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n" +
                         std::string(extraHeaders) + "\r\n");
    std::size_t headEnd = std::string::npos;
    while ((headEnd = m_buffer.find("\r\n\r\n")) == std::string::npos)
        if (!m_connection.receiveSome(m_buffer))
            throw TransportError("connection closed during the handshake");
    auto response = parseResponseHead(std::string_view(m_buffer).substr(0, headEnd));
    // The first frames may arrive in the same read as the head, so only the head is removed.
    m_buffer.erase(0, headEnd + 4);
    if (response.status == 101)
        return;
    // A refusal is thrown with its body. A missing length counts as 0, and an early close leaves
    // the body shorter.
    const auto length = std::stoull(response.header("Content-Length").value_or("0"));
    while (m_buffer.size() < length && m_connection.receiveSome(m_buffer)) {
    }
    response.body = m_buffer.substr(0, length);
    throw WsRefused(std::move(response));
}

void WsClient::sendFrame(std::uint8_t opcode, std::string_view payload) {
    m_closeSent = m_closeSent || opcode == kClose;
    // The high bit marks a final frame, so opcode 1 gives 0x81.
    std::string frame(1, static_cast<char>(0x80 | opcode));
    // The high bit of the length byte says the payload is masked: 5 bytes give 0x85. From 126
    // bytes up the eight-byte length is used, highest byte first, so 300 ends in 0x01 0x2C.
    if (payload.size() < 126) {
        frame += static_cast<char>(0x80 | payload.size());
    } else {
        frame += static_cast<char>(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8)
            frame += static_cast<char>((static_cast<std::uint64_t>(payload.size()) >> shift) & 0xFF);
    }
    static thread_local std::mt19937 random{std::random_device{}()};
    const std::uint32_t mask = random();
    for (int shift = 24; shift >= 0; shift -= 8)
        frame += static_cast<char>((mask >> shift) & 0xFF);
    // Mask bytes repeat every four, in the order they were sent: payload byte 5 uses mask byte 1,
    // which is a shift of 16.
    for (std::size_t i = 0; i < payload.size(); ++i)
        frame += static_cast<char>(payload[i] ^ static_cast<char>((mask >> (24 - 8 * (i % 4))) & 0xFF));
    m_connection.sendAll(frame);
}

// Only makes sure the bytes are there; nothing is consumed. False means the peer closed first.
bool WsClient::fill(std::size_t bytes) {
    while (m_buffer.size() < bytes)
        if (!m_connection.receiveSome(m_buffer))
            return false;
    return true;
}

std::optional<WsClient::Frame> WsClient::next() {
    if (!fill(2))
        return std::nullopt;
    // The cast keeps bytes above 0x7F from turning negative when they are combined into a length.
    const auto byte = [this](std::size_t i) { return static_cast<std::uint8_t>(m_buffer[i]); };
    // Only the opcode is kept, so the parts of a fragmented message come out as separate frames.
    Frame frame{static_cast<std::uint8_t>(byte(0) & 0x0F), {}};
    std::uint64_t length = byte(1) & 0x7F;
    std::size_t offset = 2;
    if (length >= 126) {
        // A length of 126 means two more bytes and 127 means eight; 0x01 0x2C gives 1 * 256 + 44 =
        // 300.
        const std::size_t extra = length == 126 ? 2 : 8;
        if (!fill(offset + extra))
            return std::nullopt;
        length = 0;
        for (std::size_t i = 0; i < extra; ++i)
            length = (length << 8) | byte(offset + i);
        offset += extra;
    }
    if (!fill(offset + length))
        return std::nullopt;
    frame.payload = m_buffer.substr(offset, length);
    m_buffer.erase(0, offset + length);
    return frame;
}

nlohmann::json WsClient::nextJson() {
    // Frames that are neither text nor close, such as pings, are dropped unanswered.
    while (const auto frame = next()) {
        if (frame->opcode == kText)
            return nlohmann::json::parse(frame->payload);
        if (frame->opcode == kClose)
            throw TransportError("the service closed the push connection");
    }
    throw TransportError("the push connection ended");
}

bool WsClient::waitForClose() {
    bool closeFrame = false;
    try {
        while (const auto frame = next()) {
            // Reading goes on after the close frame, because the wait is for the end of the
            // connection itself.
            if (frame->opcode != kClose || closeFrame)
                continue;
            closeFrame = true;
            // Completes the closing handshake so the service closes the connection at once.
            if (!m_closeSent)
                sendFrame(kClose, frame->payload.substr(0, 2));
        }
    } catch (const TransportError&) {
        // After the close handshake the service may drop the socket before we read the end.
        if (!closeFrame)
            throw;
    }
    // False means the connection ended without a close frame.
    return closeFrame;
}

} // namespace lumivale::test
