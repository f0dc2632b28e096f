#pragma once

#include "http/request.h"
#include "http/response.h"

#include <restinio/http_headers.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace lumivale::server {

// JSON API bodies stay small; routes that take uploads declare their own, larger limit.
inline constexpr std::size_t kJsonBodyLimit = 1024 * 1024;

using Handler = std::function<Response(const Request&)>;

struct Route {
    restinio::http_method_id_t method;
    std::string path; // express-style pattern below the table's mount point, e.g. "/user/:id"
    Handler handler;
    std::size_t maxBodyBytes = kJsonBodyLimit;
    // Slow on purpose (password hashing): runs on the worker pool, never on an I/O thread.
    bool slow = false;
};

// One table per REST area, mounted under a prefix by the server.
using RouteTable = std::vector<Route>;

} // namespace lumivale::server
