#pragma once

#include <optional>
#include <string_view>

namespace lumivale::server {

struct ImageFormat {
    std::string_view extension;
    std::string_view mediaType;
};

// PNG or JPEG by their signatures, or an SVG document that is plain markup (no scripts, no DTD);
// nothing for anything else, whatever the sender called it.
std::optional<ImageFormat> detectAvatarFormat(std::string_view bytes);

} // namespace lumivale::server
