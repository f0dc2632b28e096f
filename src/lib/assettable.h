#pragma once

#include "lib/embeddedasset.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// Lookup of client files by URL path, with the single-page fallback: a path that names no file
// (no extension in its last segment) serves "/index.html"; a missing file with an extension is not found.
class AssetTable {
public:
    explicit AssetTable(std::span<const EmbeddedAsset> assets);

    const EmbeddedAsset* find(std::string_view urlPath) const;
    const EmbeddedAsset* resolve(std::string_view urlPath) const;

    // The file's original bytes, or nothing when the stored data is corrupt.
    static std::optional<std::string> decompress(const EmbeddedAsset& asset);

private:
    std::span<const EmbeddedAsset> m_assets;
};
