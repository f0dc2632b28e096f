#pragma once

#include "http/request.h"

#include <string>

namespace lumivale::server {

// The device a session belongs to, as the caller describes itself.
inline std::string callerUserAgent(const Request& request) {
    constexpr std::size_t kMaxUserAgent = 512;
    return std::string(request.header("User-Agent").value_or("").substr(0, kMaxUserAgent));
}

} // namespace lumivale::server
