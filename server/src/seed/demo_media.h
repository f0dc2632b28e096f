#pragma once

#include <string_view>

namespace lumivale::server {

// Real media for the demo history (made by scripts/make-assets, linked into the service), so every
// viewer of the demo opens a picture, plays a video and a voice message.
struct DemoMedia {
    std::string_view photo; // PNG, 640 by 400
    std::string_view cover; // PNG, 288 by 162: the video's first frame
    std::string_view video; // WebM (VP8), 2 s, 640 by 360
    std::string_view voice; // WebM (Opus), 3 s
};

const DemoMedia& demoMedia();

} // namespace lumivale::server
