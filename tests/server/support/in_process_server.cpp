/*
 * Fills in loopback defaults with two threads, lets the caller's hook override them, then creates
 * the server, mounts the extra routes and starts it last.
 */
#include "support/in_process_server.h"

namespace lumivale::test {

InProcessServer::InProcessServer(const std::filesystem::path& dataDir, const Adjust& adjust, Mounts mounts) {
    server::ServerConfig config;
    config.host = "127.0.0.1";
    config.dataDir = dataDir;
    config.limits.threads = 2;
    if (adjust)
        adjust(config);
    m_server = std::make_unique<server::Server>(std::move(config));
    for (auto& [prefix, routes] : mounts)
        m_server->mount(prefix, std::move(routes));
    m_server->start();
}

} // namespace lumivale::test
