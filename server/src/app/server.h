#pragma once

#include "app/server_config.h"
#include "http/route.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace lumivale::server {

// The whole service: storage opened and migrated (and seeded when asked) on construction, HTTP served
// on a thread pool between start() and stop().
class Server {
public:
    explicit Server(ServerConfig config);
    ~Server();

    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Adds a route table under `prefix`; only before start().
    void mount(std::string_view prefix, RouteTable routes);

    // Binds and serves; throws when the address cannot be bound.
    void start();
    // The port actually bound (the configured one, or the one picked for port 0).
    std::uint16_t port() const;
    // Stops accepting, ends the connections and joins the worker threads.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace lumivale::server
