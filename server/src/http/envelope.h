#pragma once

#include "http/response.h"
#include "http/result_code.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace lumivale::server {

// `{"code": …, "message": …, "data": …}`, the shape of every /api/ answer.
Response success(nlohmann::json data = nullptr);

// An empty message falls back to the code's own message.
Response failure(ResultCode code, std::string_view message = {},
                 restinio::http_status_line_t status = restinio::status_ok());

} // namespace lumivale::server
