/*
 * Wraps one blocking socket and reports its failures as TransportError. The constructor resolves
 * the host, sets the timeouts, binds the source address if one is given and connects, so an object
 * that exists is connected. sendAll and receiveSome then work on that socket until the destructor
 * closes it.
 */
#include "support/tcp_connection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace lumivale::test {

namespace {

// Reads errno, so it must run before another call can change it.
std::string lastError(std::string_view what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool bindSource(int socket, const std::string& source) {
    if (source.empty())
        return true;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // The local port stays 0, so the system picks one. inet_pton answers 1 only for valid IPv4
    // text.
    return inet_pton(AF_INET, source.c_str(), &local.sin_addr) == 1 &&
           bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
}

} // namespace

TcpConnection::TcpConnection(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout,
                             const std::string& source) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        throw TransportError("cannot resolve " + host);

    // Only the first resolved address is tried.
    m_socket = socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    // Splits the timeout into seconds and microseconds: 1500 ms becomes 1 and 500000.
    const timeval limit{static_cast<time_t>(timeout.count() / 1000),
                        static_cast<suseconds_t>((timeout.count() % 1000) * 1000)};
    // The chain stops at the first failing step, so errno still describes that step. The timeouts
    // come before connect because on Linux the send timeout limits connecting too.
    const bool ready =
        m_socket >= 0 && setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) == 0 &&
        setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0 &&
        bindSource(m_socket, source) && connect(m_socket, found->ai_addr, found->ai_addrlen) == 0;
    // Built before freeaddrinfo and close, either of which could overwrite errno.
    const auto error = lastError("connect to " + host + ":" + std::to_string(port));
    freeaddrinfo(found);
    if (!ready) {
        // The destructor will not run after the throw, so the socket is closed here.
        if (m_socket >= 0)
            close(m_socket);
        throw TransportError(error);
    }
}

TcpConnection::~TcpConnection() {
    close(m_socket);
}

void TcpConnection::sendAll(std::string_view data) {
    while (!data.empty()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error instead of a SIGPIPE that would end the test process.
        const auto sent = send(m_socket, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            throw TransportError(lastError("send"));
        }
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
}

bool TcpConnection::receiveSome(std::string& into) {
    char buffer[16 * 1024];
    for (;;) {
        // Answers with whatever has arrived, up to 16 KiB. An expired timeout is reported as an
        // error and so throws, unlike an orderly close, which gives 0.
        const auto received = recv(m_socket, buffer, sizeof buffer, 0);
        if (received > 0) {
            into.append(buffer, static_cast<std::size_t>(received));
            return true;
        }
        if (received == 0)
            return false;
        if (errno != EINTR)
            throw TransportError(lastError("receive"));
    }
}

} // namespace lumivale::test
