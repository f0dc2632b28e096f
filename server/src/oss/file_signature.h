#pragma once

#include <string>
#include <string_view>

namespace lumivale::server {

// How many leading bytes the signatures below look at.
inline constexpr std::size_t kSignatureBytes = 16;

// The type an upload is stored and served as: the declared one when the uploader gave one, else the
// type its leading bytes show (large uploads often arrive without one), else octet-stream.
std::string storedMediaType(std::string_view declared, std::string_view head);

} // namespace lumivale::server
