/*
 * Finds font files by name inside one directory and describes them for serving. The directory is
 * resolved to its canonical path once, at construction, and find depends on that when it compares
 * paths. A name passes from the cheap text checks to the extension table and only then to the file
 * system. Whatever fails on the way gives an empty result, so a caller cannot tell the reasons
 * apart.
 */
#include "font/font_directory.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <string>
#include <utility>

namespace lumivale::server {

namespace {

constexpr std::size_t kMaxFileName = 255;

// Replacing a font is rare; a day of caching with revalidation by ETag is plenty.
constexpr std::string_view kCacheControl = "public, max-age=86400";

// Extensions must be in lower case here, because endsWithIgnoringCase lowers only the characters
// of the name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kFontTypes{{
    {".woff2", "font/woff2"},
    {".woff", "font/woff"},
    {".ttf", "font/ttf"},
    {".otf", "font/otf"},
    {".ttc", "font/collection"},
}};

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    // The size check comes first: without it a name shorter than the suffix would be read from
    // before its start. The cast is needed because tolower is undefined for negative char values.
    return text.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

std::filesystem::path canonicalDir(const std::filesystem::path& dir) {
    std::error_code error;
    // canonical fails on a path that does not exist, so a missing directory and a path to a file
    // end in the same exception.
    auto canonical = std::filesystem::canonical(dir, error);
    if (error || !std::filesystem::is_directory(canonical, error))
        throw std::runtime_error(fmt::format("the font directory {} is not a directory", dir.string()));
    return canonical;
}

} // namespace

bool isPlainFileName(std::string_view name) {
    // The explicit length 3 keeps the NUL in the search set; built from the literal alone, the
    // view would end before it. Two dots in a row are refused anywhere, so "a..ttf" fails too.
    return !name.empty() && name.size() <= kMaxFileName && name.front() != '.' &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

std::optional<std::string_view> fontMediaType(std::string_view name) {
    for (const auto& [extension, type] : kFontTypes)
        if (endsWithIgnoringCase(name, extension))
            return type;
    return std::nullopt;
}

FontDirectory::FontDirectory(const std::optional<std::filesystem::path>& dir)
    : m_dir(dir ? std::optional(canonicalDir(*dir)) : std::nullopt) {}

std::optional<ServedFile> FontDirectory::find(std::string_view name) const {
    if (!m_dir || !isPlainFileName(name))
        return std::nullopt;
    const auto type = fontMediaType(name);
    if (!type)
        return std::nullopt;
    std::error_code error;
    // Links are resolved before the parent is compared, so a link in the directory that points to
    // a file elsewhere has another parent and is not found. Files in subdirectories fail the same
    // comparison.
    const auto file = std::filesystem::canonical(*m_dir / std::string(name), error);
    if (error || file.parent_path() != *m_dir || !std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    const auto size = std::filesystem::file_size(file, error);
    if (error)
        return std::nullopt;
    const auto modified = std::filesystem::last_write_time(file, error).time_since_epoch().count();
    // The tag joins size and write time in hexadecimal, so it changes when either does: 4096 bytes
    // and a count of 255 give "1000-ff".
    return ServedFile{file, size, std::string(*type), fmt::format("{:x}-{:x}", size, modified),
                      std::string(kCacheControl)};
}

} // namespace lumivale::server
