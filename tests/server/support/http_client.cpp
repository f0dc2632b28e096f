/*
 * Sends one HTTP/1.1 request over a new TcpConnection and turns the bytes that come back into an
 * HttpResponse. The request method writes head and body, reads up to the blank line and gives the
 * head to parseResponseHead. The parsed headers and the method then decide where the body ends: at
 * the announced length or at the close of the connection. A dropped connection or an answer that
 * is not HTTP surfaces as TransportError.
 */
#include "support/http_client.h"

#include "support/tcp_connection.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace lumivale::test {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal takes no end for b and would
    // read past a shorter one. The casts matter too: std::tolower is undefined for negative char
    // values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

// For "HTTP/1.1 404 Not Found" the first space is at index 8, so from_chars starts at 9 and stops
// after the digits with 404. A head without any line break is all status line, and the header loop
// is skipped.
HttpResponse parseResponseHead(std::string_view head) {
    HttpResponse response;
    auto lineEnd = head.find("\r\n");
    const auto statusLine = head.substr(0, lineEnd);
    const auto space = statusLine.find(' ');
    if (!statusLine.starts_with("HTTP/1.") || space == std::string_view::npos ||
        std::from_chars(statusLine.data() + space + 1, statusLine.data() + statusLine.size(), response.status)
                .ec != std::errc{})
        throw TransportError("not an HTTP response: " + std::string(statusLine));

    // Each round drops the previous line with its two line-end characters. The last header has no
    // line end, because the caller cuts the head before the blank line: find then gives npos,
    // substr takes the rest, and the loop ends after storing it.
    while (lineEnd != std::string_view::npos) {
        head.remove_prefix(lineEnd + 2);
        lineEnd = head.find("\r\n");
        const auto line = head.substr(0, lineEnd);
        // Splits at the first colon, so a value such as "localhost:80" keeps its own. Lines
        // without a colon are skipped.
        const auto colon = line.find(':');
        if (colon != std::string_view::npos)
            response.headers.emplace_back(std::string(line.substr(0, colon)),
                                          std::string(trim(line.substr(colon + 1))));
    }
    return response;
}

std::optional<std::string> HttpResponse::header(std::string_view name) const {
    // When a header is repeated, the first one wins.
    const auto it = std::find_if(headers.begin(), headers.end(), [name](const auto& header) {
        return equalsIgnoringCase(header.first, name);
    });
    return it == headers.end() ? std::nullopt : std::optional(it->second);
}

HttpResponse HttpClient::request(std::string_view method, std::string_view target, const Headers& headers,
                                 std::string_view body) const {
    TcpConnection connection(m_host, m_port, TcpConnection::kDefaultTimeout, m_source);
    // "Connection: close" asks the service to close after its answer, which is what ends the
    // read-to-the-end loops below.
    std::string head = std::string(method) + " " + std::string(target) + " HTTP/1.1\r\nHost: " + m_host +
                       ":" + std::to_string(m_port) + "\r\nConnection: close\r\n";
    for (const auto& [name, value] : headers)
        head += name + ": " + value + "\r\n";
    // POST and PUT announce a length even for an empty body, so the service sees "Content-Length:
    // 0" rather than no length.
    if (!body.empty() || method == "POST" || method == "PUT")
        head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    head += "\r\n";
    connection.sendAll(head);
    connection.sendAll(body);

    std::string received;
    auto headEnd = std::string::npos;
    // A read may bring the start of the body along with the head; those bytes are kept and become
    // the beginning of response.body.
    while ((headEnd = received.find("\r\n\r\n")) == std::string::npos) {
        if (!connection.receiveSome(received))
            throw TransportError("connection closed before a response");
    }
    auto response = parseResponseHead(std::string_view(received).substr(0, headEnd));
    response.body = received.substr(headEnd + 4);

    // A HEAD answer has no body, whatever its Content-Length says; anything that follows is a fault.
    if (method == "HEAD") {
        // Stray bytes are collected in the body, where a test can see them.
        while (connection.receiveSome(response.body)) {
        }
        return response;
    }
    if (response.header("Transfer-Encoding"))
        throw TransportError("chunked responses are not expected from the service");
    if (const auto length = response.header("Content-Length")) {
        const auto expected = std::stoull(*length);
        while (response.body.size() < expected) {
            if (!connection.receiveSome(response.body))
                throw TransportError("connection closed inside a response body");
        }
        // Drops whatever arrived beyond the announced length.
        response.body.resize(expected);
    } else {
        while (connection.receiveSome(response.body)) {
        }
    }
    return response;
}

HttpResponse HttpClient::postJson(std::string_view target, std::string_view body, Headers headers) const {
    headers.emplace_back("Content-Type", "application/json");
    return request("POST", target, headers, body);
}

} // namespace lumivale::test
