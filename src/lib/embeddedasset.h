#pragma once

#include <cstddef>

// One file of the client build as linked into the host: brotli-compressed bytes keyed by URL path.
struct EmbeddedAsset {
    const char* path;
    const char* mimeType;
    const unsigned char* data;
    std::size_t size;
};

// Defined by the generated table linked into the executable.
extern const EmbeddedAsset kEmbeddedAssets[];
extern const std::size_t kEmbeddedAssetCount;
