/*
 * Reduces a declared media type to lower-case type/subtype by cutting at the first ';', trimming
 * trailing spaces and testing what is left, with application/octet-stream as the fallback.
 * "Text/HTML ; charset=utf-8" becomes "text/html".
 */
#include "http/media_type.h"

#include <algorithm>
#include <cctype>

namespace lumivale::server {

namespace {

bool isTokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$&^_.+-").find(c) != std::string_view::npos;
}

} // namespace

std::string sanitizeMediaType(std::string_view declared) {
    declared = declared.substr(0, declared.find(';'));
    while (!declared.empty() && declared.back() == ' ')
        declared.remove_suffix(1);
    // Exactly one slash with text on both sides: "text/", "/html" and "a/b/c" fall back, as does a
    // leading space or a line break, which isTokenChar rejects.
    const auto slash = declared.find('/');
    if (declared.size() > 127 || slash == std::string_view::npos || slash == 0 ||
        slash + 1 == declared.size() ||
        !std::all_of(declared.begin(), declared.end(), [](char c) { return c == '/' || isTokenChar(c); }) ||
        declared.find('/', slash + 1) != std::string_view::npos)
        return std::string(kOctetStream);
    std::string type(declared);
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type;
}

} // namespace lumivale::server
