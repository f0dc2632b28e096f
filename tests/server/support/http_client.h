#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumivale::test {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct HttpResponse {
    int status = 0;
    Headers headers;
    std::string body;

    // Case-insensitive, as HTTP header names are.
    std::optional<std::string> header(std::string_view name) const;
    nlohmann::json json() const { return nlohmann::json::parse(body); }
};

// The status line and header fields of a response head (everything before the blank line).
HttpResponse parseResponseHead(std::string_view head);

// HTTP/1.1 over a fresh connection per request, so each case sees the service as a new caller.
// Throws TransportError when the service drops the connection instead of answering.
class HttpClient {
public:
    // `source`: the local address to connect from, when not empty (see TcpConnection).
    HttpClient(std::string host, std::uint16_t port, std::string source = {})
        : m_host(std::move(host))
        , m_port(port)
        , m_source(std::move(source)) {}

    HttpResponse request(std::string_view method, std::string_view target, const Headers& headers = {},
                         std::string_view body = {}) const;

    HttpResponse get(std::string_view target, const Headers& headers = {}) const {
        return request("GET", target, headers);
    }

    // The body is sent as it is, so a test can send text that is not JSON at all.
    HttpResponse postJson(std::string_view target, std::string_view body, Headers headers = {}) const;

private:
    std::string m_host;
    std::uint16_t m_port;
    std::string m_source;
};

} // namespace lumivale::test
