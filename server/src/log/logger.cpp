#include "log/logger.h"

#include <fmt/chrono.h>

#include <chrono>
#include <cstdio>
#include <mutex>

namespace lumivale::server::logging {

namespace {

std::string_view levelName(Level level) {
    switch (level) {
    case Level::Info:
        return "INFO ";
    case Level::Warn:
        return "WARN ";
    case Level::Error:
        return "ERROR";
    }
    return "?";
}

} // namespace

void write(Level level, std::string_view message) {
    static std::mutex mutex;
    const auto now = std::chrono::system_clock::now();
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    const auto line = fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z {} {}\n",
                                  std::chrono::time_point_cast<std::chrono::seconds>(now), millis,
                                  levelName(level), message);
    const std::scoped_lock lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace lumivale::server::logging
