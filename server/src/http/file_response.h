#pragma once

#include "http/request.h"
#include "http/response.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace lumivale::server {

struct ServedFile {
    std::filesystem::path path;
    std::uint64_t size = 0;
    std::string contentType;
    std::string etag; // without quotes
    std::string cacheControl;
};

// The file, or the part a single `Range` asks for (206, or 416 when it lies outside), with ETag
// revalidation (304). Several ranges are answered with the whole file, which HTTP allows.
Response serveFile(const Request& request, const ServedFile& file);

} // namespace lumivale::server
