#pragma once

#include <cstdint>
#include <string>

namespace lumivale::server {

// "YYYY-MM-DD HH:MM:SS" in UTC, how user records carry their times.
std::string timeText(std::int64_t millis);

} // namespace lumivale::server
