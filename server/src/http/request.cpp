/*
 * Reads path parameters, query values and headers out of the RESTinio request. Path parameters are
 * decoded here by hand and query strings by the library, both into new strings, while headers are
 * returned as views into the request and must not be kept longer than it.
 */
#include "http/request.h"

#include "http/api_error.h"

#include <restinio/uri_helpers.hpp>

namespace lumivale::server {

namespace {

// Expects c to be a hex digit already and does not check it.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

} // namespace

std::string Request::pathParam(std::string_view name) const {
    const auto raw = m_params.get_param(name);
    if (!raw)
        return {};
    // The router has already refused paths with malformed escapes.
    std::string decoded;
    for (std::size_t i = 0; i < raw->size(); ++i) {
        // "%E4" gives 14 * 16 + 4 = 228, one byte; a UTF-8 character is rebuilt from its
        // successive escapes.
        if ((*raw)[i] == '%' && i + 2 < raw->size()) {
            decoded += static_cast<char>(hexValue((*raw)[i + 1]) * 16 + hexValue((*raw)[i + 2]));
            i += 2;
        } else {
            decoded += (*raw)[i];
        }
    }
    return decoded;
}

std::optional<std::string> Request::query(std::string_view name) const {
    try {
        const auto params =
            restinio::parse_query<restinio::parse_query_traits::relaxed>(m_request.header().query());
        // Copied out because params is gone once this returns.
        if (const auto value = params.get_param(name))
            return std::string(value->data(), value->size());
        return std::nullopt;
    } catch (const std::exception&) {
        throw paramError("查询字符串格式错误");
    }
}

std::optional<std::string_view> Request::header(std::string_view name) const {
    const auto value = m_request.header().opt_value_of(name);
    if (!value)
        return std::nullopt;
    return std::string_view(value->data(), value->size());
}

} // namespace lumivale::server
