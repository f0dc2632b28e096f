/*
 * Formats each message into one timestamped line and writes it to a single process-wide sink,
 * either standard error or a file. The sink's mutex covers the size check, the rotation and the
 * write, so lines neither mix nor race with a file change.
 */
#include "log/logger.h"

#include <fmt/chrono.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>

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

struct Sink {
    std::mutex mutex;
    std::FILE* file = nullptr; // standard error when unset
    std::string path;
    std::size_t maxBytes = 0;
    std::size_t written = 0;
};

Sink& sink() {
    static Sink instance;
    return instance;
}

// Under the sink's lock.
void rotate(Sink& out) {
    // If reopening fails, the file is null and lines go to standard error.
    std::fclose(out.file);
    std::rename(out.path.c_str(), (out.path + ".1").c_str());
    out.file = std::fopen(out.path.c_str(), "a");
    out.written = 0;
}

} // namespace

void toFile(const std::string& path, std::size_t maxBytes) {
    // Opened before the current file is touched, so a failure leaves logging as it was.
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file)
        throw std::runtime_error("cannot open the log file " + path);
    auto& out = sink();
    const std::scoped_lock lock(out.mutex);
    if (out.file)
        std::fclose(out.file);
    std::fseek(file, 0, SEEK_END);
    out.file = file;
    out.path = path;
    out.maxBytes = maxBytes;
    // ftell gives -1 on failure, which counts as 0.
    out.written = static_cast<std::size_t>(std::max(0L, std::ftell(file)));
}

void write(Level level, std::string_view message) {
    const auto now = std::chrono::system_clock::now();
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // Cast to whole seconds because the milliseconds are printed separately.
    const auto line = fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z {} {}\n",
                                  std::chrono::time_point_cast<std::chrono::seconds>(now), millis,
                                  levelName(level), message);
    auto& out = sink();
    const std::scoped_lock lock(out.mutex);
    // With a limit of 1000 and 980 written, a 30-byte line rotates first.
    if (out.file && out.written + line.size() > out.maxBytes)
        rotate(out);
    auto* const target = out.file ? out.file : stderr;
    std::fwrite(line.data(), 1, line.size(), target);
    std::fflush(target);
    out.written += line.size();
}

} // namespace lumivale::server::logging
