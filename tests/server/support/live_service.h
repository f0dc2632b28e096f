#pragma once

#include "support/in_process_server.h"
#include "support/temp_dir.h"
#include "support/ws_client.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace lumivale::test {

// The service in development mode with the demo world and a clock the test can move forward, plus the few
// calls every account test makes.
class LiveService {
public:
    static constexpr std::string_view kDemoPassword = "lumivale123";

    explicit LiveService(const InProcessServer::Adjust& adjust = {});

    void advance(std::chrono::milliseconds by) { *m_offset += by.count(); }
    std::uint16_t port() const { return m_server->port(); }
    const std::filesystem::path& dataDir() const { return m_dataDir; }

    // The whole envelope of a call; `token` goes bare into Authorization when not empty.
    nlohmann::json call(std::string_view method, std::string_view path, std::string_view token = {},
                        const nlohmann::json& body = nullptr,
                        std::string_view userAgent = "test-agent") const;

    // A plain GET, for what is not an envelope (stored objects).
    HttpResponse get(std::string_view path) const { return m_server->client().get(path); }

    // Signs in with a password and answers the token; throws when refused.
    std::string signIn(std::string_view account, std::string_view password = kDemoPassword,
                       std::string_view userAgent = "test-agent") const;
    // The last code the outbox holds for the address.
    std::string lastCode(std::string_view address) const;
    // The numeric id of the signed-in user.
    std::int64_t userId(std::string_view token) const;

    std::unique_ptr<WsClient> connectPush(std::string_view token) const;
    // Sends a push of `type` with `data` to the users through the development route.
    void push(const std::vector<std::int64_t>& userIds, int type, const nlohmann::json& data) const;

    // Runs SQL on the live database (WAL lets the test write beside the service).
    void exec(const std::string& sql) const;

private:
    TempDir m_dir;
    std::filesystem::path m_dataDir;
    std::shared_ptr<std::atomic<std::int64_t>> m_offset = std::make_shared<std::atomic<std::int64_t>>(0);
    std::unique_ptr<InProcessServer> m_server;
};

} // namespace lumivale::test
