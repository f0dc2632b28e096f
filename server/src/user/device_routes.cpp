/*
 * Lists the caller's live sessions and signs out those named by user agent. Both handlers
 * authenticate first and take the account from the session, not from the body. Signing out has a
 * fixed order: the sessions are revoked in the database, and only then is the hub told to end
 * them.
 */
#include "user/device_routes.h"

#include "http/api_error.h"
#include "http/envelope.h"
#include "user/user_agent.h"

#include <nlohmann/json.hpp>

namespace lumivale::server {

namespace {

// The service keeps no address-to-place table; "0" is how the client reads "unknown".
const nlohmann::json kUnknownPlace = {{"country", "0"}, {"province", "0"}, {"city", "0"}};

constexpr std::size_t kMaxAgentsPerCall = 100;
// A full list of 100 leaves about 655 bytes for each string, its quotes and comma included.
constexpr std::size_t kDeviceListBodyLimit = 64 * 1024;

nlohmann::json deviceRecord(const DeviceSession& device, bool isLocal) {
    const auto agent = parseUserAgent(device.userAgent);
    return {
        {"id", std::to_string(device.id)},
        {"operatingSystem", agent.operatingSystem},
        {"browser", agent.browser},
        {"browserVersion", {{"version", agent.browserVersion}}},
        {"ip", device.ip},
        {"ipInfo", kUnknownPlace},
        {"userAgentString", device.userAgent},
        {"isLocal", isLocal},
    };
}

Response devices(UserServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto live = services.database.withConnection(
        [&](SQLite::Database& connection) { return services.sessions.live(connection, session.userId); });
    auto list = nlohmann::json::array();
    // Comparing ids marks the session that sent this request, so the client can tell it from the
    // others.
    for (const auto& device : live)
        list.push_back(deviceRecord(device, device.id == session.id));
    return success(std::move(list));
}

std::vector<std::string> userAgentsOf(const Request& request) {
    // Depth-limited: a deeply nested body cannot exhaust the stack.
    const auto parsed = request.jsonBody();
    const auto& body = parsed.value();
    // A body that is not an object takes the same path as a missing field, and so does an explicit
    // null.
    const auto field = body.is_object() ? body.find("userAgent") : body.end();
    if (field == body.end() || field->is_null())
        throw paramError("缺少参数 userAgent");
    // Both bounds are allowed: 1 and 100 strings pass, an empty list and 101 do not.
    if (!field->is_array() || field->empty() || field->size() > kMaxAgentsPerCall)
        throw paramError(fmt::format("参数 userAgent 应为 1 到 {} 个字符串的列表", kMaxAgentsPerCall));
    std::vector<std::string> agents;
    for (const auto& agent : *field) {
        // One wrong item refuses the whole request, and since parsing comes before the
        // transaction, nothing has been revoked by then.
        if (!agent.is_string())
            throw paramError("参数 userAgent 的每一项应为字符串");
        agents.push_back(agent.get<std::string>());
    }
    return agents;
}

Response signOutDevices(UserServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto agents = userAgentsOf(request);
    // The ended sessions are carried out of the transaction so the hub hears of them after it; if
    // it throws, the hub is never called.
    const auto ended = services.database.transaction([&](SQLite::Database& connection) {
        return services.sessions.revokeDevices(connection, session.userId, agents);
    });
    // Strings that match no session are reported only when nothing was ended at all.
    if (ended.empty())
        throw ApiError(ResultCode::DELETE_NOEXIST_ERR, "没有找到这些登录设备");
    services.hub.endSessions(ended, ResultCode::TOKEN_EXPIRED_ERR);
    return success();
}

} // namespace

// The handlers keep a reference to services, which must outlive the table.
RouteTable deviceRoutes(UserServices& services) {
    auto& s = services;
    return {
        {restinio::http_method_get(), "/user/device", [&s](const Request& r) { return devices(s, r); }},
        {restinio::http_method_delete(), "/user/device",
         [&s](const Request& r) { return signOutDevices(s, r); }, kDeviceListBodyLimit},
    };
}

} // namespace lumivale::server
