/*
 * Picks a content type from the last extension of a path's file name, ignoring letter case, by a
 * linear search of a fixed table.
 */
#include "lib/mimetypes.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {
// Keys need the leading dot and lower case, because the extension is lowered before comparing. The
// array's size is written out and must grow with each added row.
constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kTypes{{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".json", "application/json"},
    {".map", "application/json"},
    {".txt", "text/plain; charset=utf-8"},
    {".md", "text/markdown; charset=utf-8"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".gif", "image/gif"},
    {".webp", "image/webp"},
    {".ico", "image/x-icon"},
    {".avif", "image/avif"},
    {".woff", "font/woff"},
    {".woff2", "font/woff2"},
    {".ttf", "font/ttf"},
    {".otf", "font/otf"},
    {".mp3", "audio/mpeg"},
    {".wav", "audio/wav"},
    {".mp4", "video/mp4"},
    {".wasm", "application/wasm"},
}};
}

std::string mimeTypeForPath(std::string_view path) {
    const auto slash = path.rfind('/');
    // Only the file name counts, so the dot in `v1.2/readme` is not taken for an extension.
    const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return "application/octet-stream";
    // From the last dot on: `app.js.map` gives `.map` and so application/json.
    std::string ext(name.substr(dot));
    // The unsigned parameter matters: tolower is undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto& [suffix, type] : kTypes)
        if (ext == suffix)
            return std::string(type);
    return "application/octet-stream";
}
