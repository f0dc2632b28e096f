/*
 * Drops the millisecond part and formats the rest in UTC, so 1999 becomes "1970-01-01 00:00:01".
 */
#include "util/time_text.h"

#include <ctime>

namespace lumivale::server {

std::string timeText(std::int64_t millis) {
    const std::time_t seconds = millis / 1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

} // namespace lumivale::server
