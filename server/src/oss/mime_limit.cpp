/*
 * Walks a ';'-separated pattern list once to decide whether a media type passes: a matching
 * refusal ends the walk, while allowing entries are tallied until the list ends.
 */
#include "oss/mime_limit.h"

namespace lumivale::server {

namespace {

bool matches(std::string_view pattern, std::string_view type) {
    if (pattern.ends_with('*'))
        return type.starts_with(pattern.substr(0, pattern.size() - 1));
    return type == pattern;
}

} // namespace

bool mimeLimitAllows(std::string_view limit, std::string_view type) {
    bool anyAllowing = false;
    bool allowed = false;
    while (!limit.empty()) {
        const auto end = limit.find(';');
        auto entry = limit.substr(0, end);
        limit = end == std::string_view::npos ? std::string_view{} : limit.substr(end + 1);
        if (entry.empty())
            continue;
        if (entry.front() == '!') {
            if (matches(entry.substr(1), type))
                return false;
            continue;
        }
        anyAllowing = true;
        allowed = allowed || matches(entry, type);
    }
    return !anyAllowing || allowed;
}

} // namespace lumivale::server
