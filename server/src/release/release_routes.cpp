/*
 * Serves the update manifest and the package files over HTTP from an optional ReleaseFeed. A null
 * feed is a normal state: the manifest route then answers 204 and the package route 404. Both
 * route tables copy the feed pointer when they are built, so the feed must outlive them, and
 * replacing the pointer in the services later has no effect on them.
 */
#include "release/release_routes.h"

#include "http/envelope.h"
#include "http/file_response.h"
#include "http/media_type.h"

#include <fmt/format.h>

#include <regex>

namespace lumivale::server {

namespace {

// Package URLs point back at the host the caller reached, as long as it is a plain host[:port].
std::optional<std::string> baseUrl(const Request& request) {
    // Accepts a host name or IPv4 address, or an IPv6 address in square brackets, each with an
    // optional port of one to five digits. Slashes, spaces and user names don't match, so the text
    // can follow the scheme as it is.
    static const std::regex authority(R"(^[A-Za-z0-9.-]+(:\d{1,5})?$|^\[[0-9A-Fa-f:.]+\](:\d{1,5})?$)");
    const auto host = request.header("Host");
    if (!host || !std::regex_match(host->begin(), host->end(), authority))
        return std::nullopt;
    return fmt::format("http://{}", *host);
}

// Updaters read 204 No Content as "no update".
Response noUpdate() {
    Response response;
    response.status = restinio::status_no_content();
    response.contentType.clear();
    response.headers.emplace_back("Cache-Control", "no-cache");
    return response;
}

// `target` (optional): the caller's platform; a release without a package for it is no update.
Response manifest(const ReleaseFeed* feed, const Request& request) {
    const auto target = request.query("target");
    // This comes before the Host check, so a caller with nothing to fetch gets 204 even when its
    // Host header is unusable.
    if (!feed || (target && !feed->offers(*target)))
        return noUpdate();
    const auto base = baseUrl(request);
    if (!base)
        return failure(ResultCode::PARAM_ERR, "Host 请求头格式错误", restinio::status_bad_request());
    Response response;
    // Built for each request, since the package URLs depend on the Host header.
    response.body = feed->manifest(*base).dump();
    response.headers.emplace_back("Cache-Control", "no-cache");
    return response;
}

Response package(const ReleaseFeed* feed, const Request& request) {
    const auto file = feed ? feed->packageFile(request.pathParam("file")) : std::nullopt;
    std::error_code error;
    // The error_code overload turns a package deleted since start into a 404 instead of an
    // exception.
    const auto size = file ? std::filesystem::file_size(*file, error) : 0;
    if (!file || error)
        return plainText(restinio::status_not_found(), "no such package");
    const auto modified = std::filesystem::last_write_time(*file, error).time_since_epoch().count();
    // The text joins size and modification time in hex, so 255 bytes and a time count of 16 give
    // "ff-10"; a change in either gives a different text.
    return serveFile(request, {*file, size, std::string(kOctetStream),
                               fmt::format("{:x}-{:x}", size, modified), "no-cache"});
}

} // namespace

RouteTable releaseManifestRoutes(ReleaseServices& services) {
    const auto* feed = services.feed;
    return {
        {restinio::http_method_get(), "/res/app/latest",
         [feed](const Request& request) { return manifest(feed, request); }},
    };
}

RouteTable releasePackageRoutes(ReleaseServices& services) {
    const auto* feed = services.feed;
    return {
        {restinio::http_method_get(), "/release/:file",
         [feed](const Request& request) { return package(feed, request); }},
    };
}

} // namespace lumivale::server
