#include "release/release_routes.h"

#include "http/envelope.h"
#include "oss/file_response.h"
#include "oss/media_type.h"

#include <fmt/format.h>

#include <regex>

namespace lumivale::server {

namespace {

// Package URLs point back at the host the caller reached, as long as it is a plain host[:port].
std::optional<std::string> baseUrl(const Request& request) {
    static const std::regex authority(R"(^[A-Za-z0-9.-]+(:\d{1,5})?$|^\[[0-9A-Fa-f:.]+\](:\d{1,5})?$)");
    const auto host = request.header("Host");
    if (!host || !std::regex_match(host->begin(), host->end(), authority))
        return std::nullopt;
    return fmt::format("http://{}", *host);
}

Response manifest(const ReleaseFeed* feed, const Request& request) {
    if (!feed)
        return failure(ResultCode::SELECT_ERR, "暂无发布版本", restinio::status_not_found());
    const auto base = baseUrl(request);
    if (!base)
        return failure(ResultCode::PARAM_ERR, "Host 请求头格式错误", restinio::status_bad_request());
    Response response;
    response.body = feed->manifest(*base).dump();
    response.headers.emplace_back("Cache-Control", "no-cache");
    return response;
}

Response package(const ReleaseFeed* feed, const Request& request) {
    const auto file = feed ? feed->packageFile(request.pathParam("file")) : std::nullopt;
    std::error_code error;
    const auto size = file ? std::filesystem::file_size(*file, error) : 0;
    if (!file || error) {
        Response missing;
        missing.status = restinio::status_not_found();
        missing.contentType = "text/plain; charset=utf-8";
        missing.body = "no such package";
        return missing;
    }
    const auto modified = std::filesystem::last_write_time(*file, error).time_since_epoch().count();
    return serveFile(request, {*file, size, std::string(kOctetStream),
                               fmt::format("{:x}-{:x}", size, modified), "no-cache"});
}

} // namespace

RouteTable releaseManifestRoutes(const ReleaseFeed* feed) {
    return {
        {restinio::http_method_get(), "/res/app/latest",
         [feed](const Request& request) { return manifest(feed, request); }},
    };
}

RouteTable releasePackageRoutes(const ReleaseFeed* feed) {
    return {
        {restinio::http_method_get(), "/release/:file",
         [feed](const Request& request) { return package(feed, request); }},
    };
}

} // namespace lumivale::server
