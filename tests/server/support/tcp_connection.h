#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lumivale::test {

// The peer closed, reset or went silent: what a test sees when the service drops a connection.
class TransportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A blocking TCP connection with a deadline on every read and write; the base of the HTTP client
// and of any other protocol a test speaks to the service.
class TcpConnection {
public:
    static constexpr std::chrono::seconds kDefaultTimeout{10};

    // `source`: the local IPv4 address to connect from (any of 127/8 on loopback), when not empty.
    TcpConnection(const std::string& host, std::uint16_t port,
                  std::chrono::milliseconds timeout = kDefaultTimeout, const std::string& source = {});
    ~TcpConnection();

    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    void sendAll(std::string_view data);
    // Appends what arrives to `into`; answers false once the peer has closed.
    bool receiveSome(std::string& into);

private:
    int m_socket = -1;
};

} // namespace lumivale::test
