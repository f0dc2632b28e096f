#pragma once

#include <string_view>

namespace lumivale::server {

// The provider's `mimeLimit` of an upload policy: types separated by ';', a trailing '*' matching any
// subtype, a leading '!' refusing instead of allowing. With any allowing entry the type must match
// one; it must match no refusing entry. An empty limit allows everything.
bool mimeLimitAllows(std::string_view limit, std::string_view type);

} // namespace lumivale::server
