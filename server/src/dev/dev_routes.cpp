#include "dev/dev_routes.h"

#include "http/api_error.h"
#include "http/envelope.h"
#include "util/time_text.h"

#include <nlohmann/json.hpp>

namespace lumivale::server {

namespace {

constexpr std::size_t kPushBodyLimit = 256 * 1024;

Response outbox(const DevOutbox& box, const Request& request) {
    const auto to = request.query("to").value_or("");
    if (to.empty())
        throw paramError("缺少参数 to");
    auto list = nlohmann::json::array();
    for (const auto& message : box.sentTo(to))
        list.push_back({{"to", message.address},
                        {"type", static_cast<int>(message.channel)},
                        {"purpose", message.purpose},
                        {"code", message.code},
                        {"sentTime", timeText(message.sentAt)}});
    return success(std::move(list));
}

// Body: `userIds` (ids as numbers or strings), `type` (the push kind) and `data` (its payload).
Response push(PushHub& hub, const Request& request) {
    nlohmann::json body;
    try {
        body = nlohmann::json::parse(request.body());
    } catch (const nlohmann::json::exception&) {
        throw paramError("请求体不是合法的 JSON");
    }
    if (!body.is_object() || !body.contains("userIds") || !body["userIds"].is_array())
        throw paramError("参数 userIds 应为用户 ID 的列表");
    if (!body.contains("type") || !body["type"].is_number_integer())
        throw paramError("参数 type 应为整数");
    std::vector<std::int64_t> users;
    for (const auto& id : body["userIds"]) {
        if (id.is_number_integer())
            users.push_back(id.get<std::int64_t>());
        else if (id.is_string() && !id.get<std::string>().empty() &&
                 id.get<std::string>().find_first_not_of("0123456789") == std::string::npos &&
                 id.get<std::string>().size() < 19)
            users.push_back(std::stoll(id.get<std::string>()));
        else
            throw paramError("参数 userIds 的每一项应为用户 ID");
    }
    hub.sendToUsers(users, static_cast<PushType>(body["type"].get<int>()),
                    body.value("data", nlohmann::json()));
    return success();
}

} // namespace

RouteTable devRoutes(DevServices& services) {
    auto& s = services;
    return {
        {restinio::http_method_get(), "/dev/outbox", [&s](const Request& r) { return outbox(s.outbox, r); }},
        {restinio::http_method_post(), "/dev/push", [&s](const Request& r) { return push(s.hub, r); },
         kPushBodyLimit},
    };
}

} // namespace lumivale::server
