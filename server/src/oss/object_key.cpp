/*
 * Checks object keys segment by segment before they become file paths, and builds new keys from a
 * prefix, the owner's id and 16 random bytes.
 */
#include "oss/object_key.h"

#include <fmt/format.h>
#include <sodium.h>

#include <algorithm>

namespace lumivale::server {

namespace {

bool isSafeSegment(std::string_view segment) {
    if (segment.empty() || segment == "." || segment == "..")
        return false;
    return std::all_of(segment.begin(), segment.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_' || c == '-';
    });
}

} // namespace

bool isSafeObjectKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxObjectKeyBytes)
        return false;
    std::size_t start = 0;
    while (true) {
        const auto slash = key.find('/', start);
        // Without a further slash the count is npos, which takes the rest. A leading, trailing or
        // doubled slash yields an empty segment, which is refused: "a//b" gives "a", then "".
        if (!isSafeSegment(key.substr(start, slash == std::string_view::npos ? slash : slash - start)))
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

std::string newObjectKey(std::string_view prefix, std::int64_t ownerId, std::string_view extension) {
    unsigned char random[16];
    randombytes_buf(random, sizeof random);
    // Two hex digits per byte plus the terminating null that sodium_bin2hex writes: 33 chars.
    char hex[2 * sizeof random + 1];
    sodium_bin2hex(hex, sizeof hex, random, sizeof random);
    return fmt::format("{}{}/{}{}{}", prefix, ownerId, hex, extension.empty() ? "" : ".", extension);
}

} // namespace lumivale::server
