#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A client file ready to be embedded: its URL path, content type and brotli-compressed bytes.
struct PackedAsset {
    std::string path;
    std::string mimeType;
    std::vector<unsigned char> compressed;
};

// Every regular file under `root` (dot files excluded), sorted by URL path.
std::vector<PackedAsset> packDirectory(const std::filesystem::path& root);

std::vector<unsigned char> brotliCompress(const std::string& bytes);

// C++ source defining kEmbeddedAssets / kEmbeddedAssetCount for the given assets.
std::string renderAssetTableSource(const std::vector<PackedAsset>& assets);
