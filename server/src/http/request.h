#pragma once

#include "http/json_object.h"

#include <restinio/request_handler.hpp>
#include <restinio/router/express.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace lumivale::server {

// The parts of an incoming request a handler reads; it does not outlive the handler call.
class Request {
public:
    Request(const restinio::request_t& request, const restinio::router::route_params_t& params)
        : m_request(request)
        , m_params(params) {}

    // Percent-decoded; a '+' stays a '+' (it means a space only in query strings).
    std::string pathParam(std::string_view name) const;
    // Decoded as browsers encode forms and query strings ('+' is a space).
    std::optional<std::string> query(std::string_view name) const;
    std::optional<std::string_view> header(std::string_view name) const;
    // The peer's IP address as text, without the port.
    std::string remoteAddress() const { return m_request.remote_endpoint().address().to_string(); }
    const std::string& body() const { return m_request.body(); }

    // The body as a JSON object; throws a PARAM_ERR ApiError when it is not one.
    JsonObject jsonBody() const { return JsonObject::parse(m_request.body()); }

private:
    const restinio::request_t& m_request;
    const restinio::router::route_params_t& m_params;
};

} // namespace lumivale::server
