#pragma once

#include "http/result_code.h"

#include <restinio/http_headers.hpp>

#include <stdexcept>
#include <string>

namespace lumivale::server {

// Thrown by request helpers (body parsing, field access) so a handler can read its input in a few
// straight lines; the router answers it as an envelope. Its message goes to the caller, never to the log.
class ApiError : public std::runtime_error {
public:
    ApiError(ResultCode code, const std::string& message,
             restinio::http_status_line_t status = restinio::status_ok())
        : std::runtime_error(message)
        , m_code(code)
        , m_status(std::move(status)) {}

    ResultCode code() const { return m_code; }
    const restinio::http_status_line_t& status() const { return m_status; }

private:
    ResultCode m_code;
    restinio::http_status_line_t m_status;
};

inline ApiError paramError(const std::string& message) {
    return ApiError(ResultCode::PARAM_ERR, message);
}

} // namespace lumivale::server
