#pragma once

#include "app/server.h"
#include "support/http_client.h"

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lumivale::test {

// The service's core started inside the test process on a free loopback port, for tests that shrink
// its limits or mount probe routes; the real sockets all the same. Stopped on destruction.
class InProcessServer {
public:
    using Adjust = std::function<void(server::ServerConfig&)>;
    using Mounts = std::vector<std::pair<std::string, server::RouteTable>>;

    explicit InProcessServer(const std::filesystem::path& dataDir, const Adjust& adjust = {},
                             Mounts mounts = {});

    std::uint16_t port() const { return m_server->port(); }
    HttpClient client() const { return HttpClient("127.0.0.1", port()); }

private:
    std::unique_ptr<server::Server> m_server;
};

} // namespace lumivale::test
