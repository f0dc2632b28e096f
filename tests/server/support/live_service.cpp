/*
 * Runs an InProcessServer with demo settings and wraps its routes in calls for tests. Requests go
 * through call, which builds the headers and parses the JSON answer; signIn, lastCode, userId and
 * push build on it and throw through expectSuccess when refused. The exec method bypasses the
 * service and writes to its database file. The clock offset is shared between this object and the
 * running server.
 */
#include "support/live_service.h"

#include "util/clock.h"

#include <SQLiteCpp/Database.h>

#include <stdexcept>

namespace lumivale::test {

namespace {

// Helpers a test leans on must not fail quietly; gtest reports the exception with the answer.
const nlohmann::json& expectSuccess(const nlohmann::json& answer) {
    // Judges by the code inside the JSON, not the HTTP status. Plain call makes no such check, so
    // a test can examine a refusal with it.
    if (answer["code"] != 20000)
        throw std::runtime_error("the service refused a setup call: " + answer.dump());
    return answer;
}

} // namespace

LiveService::LiveService(const InProcessServer::Adjust& adjust)
    : m_dataDir(m_dir.path() / "data") {
    m_server = std::make_unique<InProcessServer>(m_dataDir, [&](server::ServerConfig& config) {
        config.dev = true;
        config.seed = "demo";
        config.demoPassword = std::string(kDemoPassword);
        // The lambda holds its own reference to the shared counter, so the clock stays valid
        // however long the server keeps it. After advance of 60000 ms, the next reading is a
        // minute ahead of real time.
        config.accounts.clock = [offset = m_offset] { return server::nowMillis() + offset->load(); };
        config.push.idleTimeout = std::chrono::seconds(5);
        // Runs last, so a test can override the demo settings above.
        if (adjust)
            adjust(config);
    });
}

nlohmann::json LiveService::call(std::string_view method, std::string_view path, std::string_view token,
                                 const nlohmann::json& body, std::string_view userAgent) const {
    Headers headers{{"User-Agent", std::string(userAgent)}};
    if (!token.empty())
        headers.emplace_back("Authorization", std::string(token));
    // A null body means no body and no Content-Type, while an empty object is still sent as "{}".
    if (!body.is_null())
        headers.emplace_back("Content-Type", "application/json");
    const auto response =
        m_server->client().request(method, path, headers, body.is_null() ? "" : body.dump());
    return response.json();
}

std::string LiveService::signIn(std::string_view account, std::string_view password,
                                std::string_view userAgent) const {
    const auto answer = call("POST", "/api/user/login/pwd/all", {},
                             {{"username", account}, {"password", password}}, userAgent);
    return expectSuccess(answer)["data"].get<std::string>();
}

std::string LiveService::lastCode(std::string_view address) const {
    const auto answer = call("GET", "/api/dev/outbox?to=" + std::string(address));
    // An empty outbox is not an error: the caller gets an empty string.
    if (expectSuccess(answer)["data"].empty())
        return {};
    return answer["data"].back()["code"].get<std::string>();
}

std::int64_t LiveService::userId(std::string_view token) const {
    const auto answer = call("GET", "/api/user/info", token);
    expectSuccess(answer);
    // The id arrives as a JSON string, so it is converted here.
    return std::stoll(answer["data"]["id"].get<std::string>());
}

std::unique_ptr<WsClient> LiveService::connectPush(std::string_view token) const {
    return std::make_unique<WsClient>("127.0.0.1", port(), "/ws/?Authorization=" + std::string(token));
}

void LiveService::push(const std::vector<std::int64_t>& userIds, int type, const nlohmann::json& data) const {
    expectSuccess(call("POST", "/api/dev/push", {}, {{"userIds", userIds}, {"type", type}, {"data", data}}));
}

void LiveService::exec(const std::string& sql) const {
    SQLite::Database database((m_dataDir / "lumivale.db").string(), SQLite::OPEN_READWRITE);
    // Waits up to five seconds for a lock the service holds instead of failing at once.
    database.setBusyTimeout(5000);
    database.exec(sql);
}

} // namespace lumivale::test
