#pragma once

#include "http/cors_policy.h"
#include "http/route.h"
#include "http/worker_pool.h"

#include <restinio/request_handler.hpp>
#include <restinio/router/express.hpp>

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace lumivale::server {

// Turns route tables into the server's one request handler. Every answer passes through here, so
// CORS, body limits, error envelopes and the access log are the same for all areas.
class Router {
public:
    using Clock = std::chrono::steady_clock;

    // transportBodyLimit: what the connection reads at most; no route may ask for more.
    Router(CorsPolicy cors, std::size_t transportBodyLimit);
    // Routes keep a pointer to their router.
    Router(const Router&) = delete;
    Router& operator=(const Router&) = delete;

    void mount(std::string_view prefix, RouteTable routes);
    // Where slow routes run; without one they run on the I/O thread that read them.
    void setSlowWork(WorkerPool* pool) { m_slowWork = pool; }

    restinio::request_handling_status_t handle(const restinio::request_handle_t& request) const;

private:
    restinio::request_handling_status_t dispatch(const std::shared_ptr<const Route>& route,
                                                 const restinio::request_handle_t& request,
                                                 restinio::router::route_params_t params) const;
    Response run(const Route& route, const restinio::request_handle_t& request,
                 const restinio::router::route_params_t& params) const;
    restinio::request_handling_status_t respond(const restinio::request_handle_t& request, Response response,
                                                Clock::time_point started, bool preflight = false) const;

    CorsPolicy m_cors;
    std::size_t m_transportBodyLimit;
    restinio::router::express_router_t<> m_routes;
    // Every mounted path whatever the method, so a path asked with a method it lacks gets 405.
    restinio::router::express_router_t<> m_knownPaths;
    std::map<std::string, std::string> m_allowedMethods; // path -> its "Allow" value
    WorkerPool* m_slowWork = nullptr;
};

} // namespace lumivale::server
