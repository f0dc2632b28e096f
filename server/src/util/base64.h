#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumivale::server {

std::string encodeBase64(std::string_view bytes);
// URL-safe alphabet with padding, as upload tokens and encoded object keys use it.
std::string encodeUrlSafeBase64(std::string_view bytes);

std::optional<std::string> decodeBase64(std::string_view text);
// Accepts the URL-safe alphabet with or without padding.
std::optional<std::string> decodeUrlSafeBase64(std::string_view text);

} // namespace lumivale::server
