#pragma once

#include "http/file_response.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace lumivale::server {

// A plain file name: not empty, no path separator, no "..", no NUL, not hidden (no leading dot).
bool isPlainFileName(std::string_view name);

// The media type of a font file by its extension (any case); nothing for other files.
std::optional<std::string_view> fontMediaType(std::string_view name);

// The font files the client loads from its font base URL, out of one directory. Without a directory
// there are no fonts.
class FontDirectory {
public:
    // Throws when `dir` is given but is not a directory.
    explicit FontDirectory(const std::optional<std::filesystem::path>& dir);

    // The font called `name` when it is a plain file name of a font type and a regular file that lies
    // in the directory (also after following links).
    std::optional<ServedFile> find(std::string_view name) const;

private:
    std::optional<std::filesystem::path> m_dir; // canonical
};

} // namespace lumivale::server
