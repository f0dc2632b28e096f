#include "http/envelope.h"

namespace lumivale::server {

namespace {

Response envelope(ResultCode code, std::string_view message, nlohmann::json data,
                  restinio::http_status_line_t status) {
    const nlohmann::json body = {
        {"code", static_cast<int>(code)},
        {"message", message},
        {"data", std::move(data)},
    };
    Response response;
    response.status = std::move(status);
    // A stray invalid byte in stored text must not turn a good answer into a failure.
    response.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return response;
}

} // namespace

Response success(nlohmann::json data) {
    return envelope(ResultCode::SUCCESS, resultMessage(ResultCode::SUCCESS), std::move(data),
                    restinio::status_ok());
}

Response failure(ResultCode code, std::string_view message, restinio::http_status_line_t status) {
    return envelope(code, message.empty() ? resultMessage(code) : message, nullptr, std::move(status));
}

} // namespace lumivale::server
