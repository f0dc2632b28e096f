#pragma once

#include <restinio/http_headers.hpp>
#include <restinio/sendfile.hpp>

#include <memory>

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
    // A file (or part of one) sent from disk in chunks instead of `body`, so no answer holds a whole
    // object in memory.
    std::shared_ptr<restinio::sendfile_t> file;
};

// A short text outside the envelope, for the routes that serve files rather than the API.
inline Response plainText(restinio::http_status_line_t status, std::string text) {
    Response response;
    response.status = std::move(status);
    response.contentType = "text/plain; charset=utf-8";
    response.body = std::move(text);
    return response;
}

} // namespace lumivale::server
