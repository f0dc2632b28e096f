#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace lumivale::server::logging {

enum class Level { Info, Warn, Error };

// One line per call on standard error (or the file given to toFile), whole lines even from many threads.
// Callers pass only what is safe to keep: never passwords, codes, tokens or query strings.
void write(Level level, std::string_view message);

// Lines go to `path` from now on; past `maxBytes` it becomes `path.1` (replacing the older one) and a
// new file starts, so the log never holds more than twice that. Throws when the file cannot be opened.
void toFile(const std::string& path, std::size_t maxBytes);

template <class... Args> void info(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Info, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args> void warn(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Warn, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args> void error(fmt::format_string<Args...> format, Args&&... args) {
    write(Level::Error, fmt::format(format, std::forward<Args>(args)...));
}

} // namespace lumivale::server::logging
