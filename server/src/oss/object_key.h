#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumivale::server {

inline constexpr std::size_t kMaxObjectKeyBytes = 256;

// A key names a file below the store's folder, so it may only hold plain path segments: letters,
// digits, '.', '_' and '-', joined by single '/', never "." or "..", never absolute.
bool isSafeObjectKey(std::string_view key);

// A fresh, unguessable key below `prefix` (which ends with '/'), grouped by owner.
std::string newObjectKey(std::string_view prefix, std::int64_t ownerId, std::string_view extension = {});

} // namespace lumivale::server
