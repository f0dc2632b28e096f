#pragma once

#include <string>
#include <string_view>

namespace lumivale::server {

// What a User-Agent string says about the device, for the list of signed-in devices.
struct UserAgentInfo {
    std::string operatingSystem; // a name and, when known, a dotted version: "Windows 10", "macOS 14.2"
    std::string browser;         // "Chrome", "Edge", "Firefox", "Safari", "QtWebEngine"…; empty if unknown
    std::string browserVersion;
};

UserAgentInfo parseUserAgent(std::string_view userAgent);

} // namespace lumivale::server
