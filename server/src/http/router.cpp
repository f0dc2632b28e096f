/*
 * Matches requests to mounted routes, runs their handlers and writes the answers. handle answers
 * OPTIONS itself and passes the rest to m_routes; what matches nothing there falls to m_knownPaths
 * for a 405, and from there to a 404. A matched route goes through dispatch, which checks the body
 * size and picks the thread, then run, which turns exceptions into envelopes, and respond, which
 * adds CORS headers, sends and logs. The stored handlers capture this, so the Router must stay at
 * one address while they can run.
 */
#include "http/router.h"

#include "http/api_error.h"
#include "http/envelope.h"
#include "log/logger.h"

#include <fmt/format.h>

#include <chrono>
#include <stdexcept>

namespace lumivale::server {

namespace {

std::string_view toStringView(restinio::string_view_t value) {
    return {value.data(), value.size()};
}

// Picks the largest unit that divides evenly, so the number is never rounded: 1048576 is "1 MiB",
// 1572864 is "1536 KiB" and 1500 stays in bytes.
std::string formatBytes(std::size_t bytes) {
    if (bytes % (1024 * 1024) == 0)
        return fmt::format("{} MiB", bytes / (1024 * 1024));
    if (bytes % 1024 == 0)
        return fmt::format("{} KiB", bytes / 1024);
    return fmt::format("{} 字节", bytes);
}

// Matching every method is right only in m_knownPaths, which is asked after m_routes has found no
// route for the request's path and method together.
struct AnyMethod : restinio::router::method_matcher_t {
    bool match(const restinio::http_method_id_t&) const noexcept override { return true; }
};

} // namespace

Router::Router(CorsPolicy cors, std::size_t transportBodyLimit)
    : m_cors(std::move(cors))
    , m_transportBodyLimit(transportBodyLimit) {
    m_routes.non_matched_request_handler(
        [this](restinio::request_handle_t request) { return m_knownPaths(std::move(request)); });
    m_knownPaths.non_matched_request_handler([this](restinio::request_handle_t request) {
        const auto started = Clock::now();
        return respond(request,
                       failure(ResultCode::SELECT_ERR,
                               fmt::format("接口不存在：{} {}", request->header().method().c_str(),
                                           toStringView(request->header().path())),
                               restinio::status_not_found()),
                       started);
    });
}

// Adds to both routers and m_allowedMethods without a lock, so finish mounting before handle
// serves requests.
void Router::mount(std::string_view prefix, RouteTable routes) {
    for (auto& route : routes) {
        const auto path = fmt::format("{}{}", prefix, route.path);
        // If the connection stopped reading sooner, dispatch could not apply the route's own
        // limit, so the mismatch already fails at mounting.
        if (route.maxBodyBytes > m_transportBodyLimit)
            throw std::logic_error(fmt::format("route {} accepts more than the connection reads", path));
        // Read before route is moved into the handler below. That handler keeps one const Route
        // behind a shared_ptr, which its GET and HEAD copies and any queued job share.
        const auto method = route.method;
        const auto handler = [this, route = std::make_shared<const Route>(std::move(route))](
                                 const restinio::request_handle_t& request,
                                 restinio::router::route_params_t params) {
            return dispatch(route, request, std::move(params));
        };
        m_routes.add_handler(method, path, handler);
        // An empty entry means the path is new, so its 405 handler is added once, however many
        // methods follow. That handler reads the map on each request and so sees methods mounted
        // later: GET then POST gives "GET, HEAD, POST".
        auto& allowed = m_allowedMethods[path];
        if (allowed.empty())
            m_knownPaths.add_handler(
                AnyMethod{}, path, [this, path](const restinio::request_handle_t& request, auto) {
                    auto refusal =
                        failure(ResultCode::PARAM_ERR,
                                fmt::format("接口不支持 {} 方法", request->header().method().c_str()),
                                restinio::status_method_not_allowed());
                    refusal.headers.emplace_back("Allow", m_allowedMethods.at(path));
                    return respond(request, std::move(refusal), Clock::now());
                });
        allowed += fmt::format("{}{}", allowed.empty() ? "" : ", ", method.c_str());
        // HEAD works wherever GET does; respond() leaves the body out.
        if (method == restinio::http_method_get()) {
            m_routes.add_handler(restinio::http_method_head(), path, handler);
            allowed += ", HEAD";
        }
    }
}

restinio::request_handling_status_t Router::handle(const restinio::request_handle_t& request) const {
    // Answered before routing, so a preflight gets its 204 even for an unknown path; the last
    // argument of respond selects the preflight headers.
    if (request->header().method() == restinio::http_method_options()) {
        const auto started = Clock::now();
        Response preflight;
        preflight.status = restinio::status_no_content();
        preflight.contentType.clear();
        return respond(request, std::move(preflight), started, true);
    }
    try {
        return m_routes(request);
    } catch (const std::exception&) {
        // Matching decodes the path and throws on a malformed one; handlers never throw out of dispatch.
        return respond(request,
                       failure(ResultCode::PARAM_ERR, "请求路径格式错误", restinio::status_bad_request()),
                       Clock::now());
    }
}

restinio::request_handling_status_t Router::dispatch(const std::shared_ptr<const Route>& route,
                                                     const restinio::request_handle_t& request,
                                                     restinio::router::route_params_t params) const {
    // Taken before queueing, so the logged time of a slow route includes its wait.
    const auto started = Clock::now();
    if (request->body().size() > route->maxBodyBytes)
        return respond(request,
                       failure(ResultCode::PARAM_ERR,
                               fmt::format("请求体过大，上限为 {}", formatBytes(route->maxBodyBytes)),
                               restinio::status_payload_too_large()),
                       started);
    if (!route->slow || !m_slowWork)
        return respond(request, run(*route, request, params), started);
    // The job can outlive this call, so it owns the params and holds request and route by shared
    // pointer.
    auto shared = std::make_shared<restinio::router::route_params_t>(std::move(params));
    const bool queued = m_slowWork->tryPost([this, route, request, shared, started] {
        try {
            respond(request, run(*route, request, *shared), started);
        } catch (const std::exception& e) {
            logging::warn("answer of {} lost: {}", toStringView(request->header().path()), e.what());
        }
    });
    // A refused job is answered here at once with 503.
    if (!queued)
        return respond(request, failure(ResultCode::BUSY_ERR, {}, restinio::status_service_unavailable()),
                       started);
    return restinio::request_accepted();
}

Response Router::run(const Route& route, const restinio::request_handle_t& request,
                     const restinio::router::route_params_t& params) const {
    // ApiError is caught first because it is itself a std::exception; in the other order a bad
    // parameter would become a 500. Other exceptions go to the log with their text, while the
    // caller gets only the default message.
    try {
        return route.handler(Request(*request, params));
    } catch (const ApiError& e) {
        return failure(e.code(), e.what(), e.status());
    } catch (const std::exception& e) {
        logging::error("{} {} failed: {}", request->header().method().c_str(),
                       toStringView(request->header().path()), e.what());
        return failure(ResultCode::DEFAULT_ERR, {}, restinio::status_internal_server_error());
    }
}

restinio::request_handling_status_t Router::respond(const restinio::request_handle_t& request,
                                                    Response response, Clock::time_point started,
                                                    bool preflight) const {
    const auto origin = request->header().opt_value_of(restinio::http_field::origin);
    const auto originView = origin ? std::optional<std::string_view>(toStringView(*origin)) : std::nullopt;
    if (preflight)
        m_cors.addPreflightHeaders(originView, response.headers);
    else
        m_cors.addResponseHeaders(originView, response.headers);

    // Moves the header strings out of response, so it can serve one builder only. An empty
    // contentType sends no Content-Type, as the 204, 304 and 416 answers need.
    const auto withHeaders = [&response](auto builder) {
        if (!response.contentType.empty())
            builder.append_header(restinio::http_field::content_type, response.contentType);
        for (auto& [name, value] : response.headers)
            builder.append_header(std::move(name), std::move(value));
        return builder;
    };
    if (request->header().method() == restinio::http_method_head()) {
        // The head a GET would get, with the length of the body left out.
        auto builder =
            withHeaders(request->create_response<restinio::user_controlled_output_t>(response.status));
        // For a Range answer this is the length of the slice, not of the whole file.
        builder.set_content_length(response.file ? response.file->size() : response.body.size());
        builder.done();
    } else if (response.file) {
        auto builder = withHeaders(request->create_response(response.status));
        builder.set_body(std::move(*response.file));
        builder.done();
    } else {
        auto builder = withHeaders(request->create_response(response.status));
        builder.set_body(std::move(response.body));
        builder.done();
    }

    // Ends when the answer is handed to RESTinio, which writes it asynchronously, so a long
    // download logs only its preparation. The status is still intact for the log line, unlike the
    // headers and body moved out above.
    const std::chrono::duration<double, std::milli> took = Clock::now() - started;
    logging::info("{} {} {} {:.1f} ms", request->header().method().c_str(),
                  toStringView(request->header().path()), response.status.status_code().raw_code(),
                  took.count());
    return restinio::request_accepted();
}

} // namespace lumivale::server
