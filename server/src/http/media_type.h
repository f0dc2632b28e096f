#pragma once

#include <string>
#include <string_view>

namespace lumivale::server {

inline constexpr std::string_view kOctetStream = "application/octet-stream";

// The sender's type/subtype, lower-cased and without parameters, when it is a plain media type;
// anything else (empty, header injection, junk) becomes application/octet-stream.
std::string sanitizeMediaType(std::string_view declared);

} // namespace lumivale::server
