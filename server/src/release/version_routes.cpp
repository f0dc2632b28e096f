/*
 * Turns HTTP requests for the version log into VersionStore calls and wraps the results in
 * response envelopes. One route looks up a single version; the other pages through them, with the
 * page numbers in the path and optional sorting and filters in a JSON body. Input is validated
 * before a database connection is taken, and bad values are thrown as parameter errors.
 */
#include "release/version_routes.h"

#include "http/api_error.h"
#include "http/envelope.h"

#include <fmt/format.h>

#include <charconv>

namespace lumivale::server {

namespace {

constexpr std::int64_t kMaxPageSize = 100;
constexpr std::size_t kMaxKeywordLength = 64;

// The whole segment must be a decimal number from 1 to `max`. Input such as "10x", "+1", empty
// text or a number too large for 64 bits is refused, because from_chars must succeed and stop
// exactly at the end.
std::int64_t pathNumber(const Request& request, std::string_view name, std::int64_t max) {
    const auto text = request.pathParam(name);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 1 || value > max)
        throw paramError(fmt::format("{} 须为 1 到 {} 的整数", name, max));
    return value;
}

// An absent value means the first choice, so the argument order sets the default: without
// `timeSort` the result is descending. Any other text is an error and doesn't fall back.
template <class T>
T oneOf(const std::optional<std::string>& value, std::string_view field, std::string_view first,
        std::string_view second, T ifFirst, T ifSecond) {
    if (!value || *value == first)
        return ifFirst;
    if (*value == second)
        return ifSecond;
    throw paramError(fmt::format("{} 须为 {} 或 {}", field, first, second));
}

Response version(ReleaseServices& services, const Request& request) {
    const auto wanted = request.pathParam("version");
    auto record = services.database.withConnection(
        [&](SQLite::Database& connection) { return services.versions.find(connection, wanted); });
    return record ? success(std::move(*record)) : failure(ResultCode::SELECT_ERR, "版本不存在");
}

Response versionPage(ReleaseServices& services, const Request& request) {
    VersionPageQuery query;
    // These limits also bound the row offset: page 1000000 of size 100 starts at row 99999900, far
    // from overflow.
    query.page = pathNumber(request, "page", 1'000'000);
    query.size = pathNumber(request, "size", kMaxPageSize);
    // A request without a body keeps the query's defaults, newest first by creation time and
    // unfiltered.
    if (!request.body().empty()) {
        const auto body = request.jsonBody();
        query.byUpdateTime =
            oneOf(body.optional<std::string>("timeSortKey"), "timeSortKey", "create", "update", false, true);
        query.descending =
            oneOf(body.optional<std::string>("timeSort"), "timeSort", "desc", "asc", true, false);
        query.latestOnly = body.optional<bool>("isLatest").value_or(false);
        query.keyword = body.optional<std::string>("keyword");
        if (query.keyword && query.keyword->size() > kMaxKeywordLength)
            throw paramError(fmt::format("keyword 不能超过 {} 个字符", kMaxKeywordLength));
        // An empty keyword would become a pattern that matches everything, so it is dropped and
        // the query runs without that filter.
        if (query.keyword && query.keyword->empty())
            query.keyword.reset();
    }
    return success(services.database.withConnection(
        [&](SQLite::Database& connection) { return services.versions.page(connection, query); }));
}

} // namespace

RouteTable versionRoutes(ReleaseServices& services) {
    // The handlers hold a reference to the services object itself, which must outlive the returned
    // table.
    auto& s = services;
    return {
        {restinio::http_method_get(), "/res/app/version/:version",
         [&s](const Request& r) { return version(s, r); }},
        {restinio::http_method_post(), "/res/app/version/:page/:size",
         [&s](const Request& r) { return versionPage(s, r); }},
    };
}

} // namespace lumivale::server
