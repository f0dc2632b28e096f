#pragma once

#include <restinio/http_headers.hpp>

#include <string>
#include <utility>
#include <vector>

namespace lumivale::server {

// What a handler answers; the router adds CORS and writes it out.
struct Response {
    restinio::http_status_line_t status = restinio::status_ok();
    std::string contentType = "application/json; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

} // namespace lumivale::server
