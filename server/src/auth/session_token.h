#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumivale::server {

// 32 random bytes as URL-safe base64 without padding, so the token travels in a query string as is.
std::string newSessionToken();

// What the database keeps of a token: its SHA-256 (a random token needs no slow hash).
std::vector<unsigned char> hashSessionToken(std::string_view token);

} // namespace lumivale::server
