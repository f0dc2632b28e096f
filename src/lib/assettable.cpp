/*
 * Finds compressed client files in a sorted table and unpacks them on demand. The table only views
 * the array it is given, so that array must outlive it and the asset pointers it returns.
 */
#include "lib/assettable.h"

#include <algorithm>
#include <brotli/decode.h>

AssetTable::AssetTable(std::span<const EmbeddedAsset> assets)
    : m_assets(assets) {}

const EmbeddedAsset* AssetTable::find(std::string_view urlPath) const {
    // The generator sorts by path, so a binary search suffices.
    const auto it = std::lower_bound(m_assets.begin(), m_assets.end(), urlPath,
                                     [](const EmbeddedAsset& a, std::string_view p) { return a.path < p; });
    // The search stops at the first path not less than the wanted one, so equality must still be
    // checked: "/b" among "/a" and "/c" stops at "/c".
    return it != m_assets.end() && it->path == urlPath ? &*it : nullptr;
}

const EmbeddedAsset* AssetTable::resolve(std::string_view urlPath) const {
    if (urlPath.empty())
        urlPath = "/";
    if (const auto* exact = find(urlPath))
        return exact;
    if (urlPath.ends_with('/')) {
        if (const auto* index = find(std::string(urlPath) + "index.html"))
            return index;
    }
    // Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole path counts as the
    // last segment.
    const auto lastSegment = urlPath.substr(urlPath.rfind('/') + 1);
    if (lastSegment.find('.') != std::string_view::npos)
        return nullptr;
    return find("/index.html");
}

std::optional<std::string> AssetTable::decompress(const EmbeddedAsset& asset) {
    BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (!state)
        return std::nullopt;
    std::string out;
    size_t availableIn = asset.size;
    const uint8_t* nextIn = asset.data;
    // This start value only lets the loop run its first pass.
    BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
    while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
        uint8_t buffer[64 * 1024];
        size_t availableOut = sizeof buffer;
        uint8_t* nextOut = buffer;
        result =
            BrotliDecoderDecompressStream(state, &availableIn, &nextIn, &availableOut, &nextOut, nullptr);
        // Appends just the part of the buffer that was filled in this pass.
        out.append(reinterpret_cast<const char*>(buffer), sizeof buffer - availableOut);
    }
    BrotliDecoderDestroyInstance(state);
    // Truncated data ends the loop asking for more input, which counts as failure just like a
    // decoding error; partial output is dropped.
    if (result != BROTLI_DECODER_RESULT_SUCCESS)
        return std::nullopt;
    return out;
}
