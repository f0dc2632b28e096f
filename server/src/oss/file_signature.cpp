/*
 * Chooses the media type for an upload. A declared type that survives sanitizing as something
 * other than octet-stream is used as it is; otherwise the leading bytes are compared with a table
 * of signatures.
 */
#include "oss/file_signature.h"

#include "http/media_type.h"

#include <array>

namespace lumivale::server {

namespace {

struct Signature {
    std::size_t offset;
    // Built from sv literals, which keep embedded zero bytes.
    std::string_view bytes;
    std::string_view type;
};

using namespace std::string_view_literals;

// The formats the upload kinds carry; the first match wins.
constexpr std::array kSignatures{
    Signature{0, "\x89PNG\r\n\x1a\n"sv, "image/png"},
    Signature{0, "\xff\xd8\xff"sv, "image/jpeg"},
    Signature{0, "GIF8"sv, "image/gif"},
    Signature{8, "WEBP"sv, "image/webp"},
    Signature{0, "BM"sv, "image/bmp"},
    Signature{8, "WAVE"sv, "audio/wav"},
    Signature{8, "AVI "sv, "video/avi"},
    Signature{4, "ftypqt"sv, "video/quicktime"},
    Signature{4, "ftypM4A"sv, "audio/x-m4a"},
    Signature{4, "ftyp"sv, "video/mp4"},
    Signature{0, "\x1a\x45\xdf\xa3"sv, "video/webm"},
    Signature{0, "FLV"sv, "video/x-flv"},
    Signature{0, "ID3"sv, "audio/mpeg"},
    Signature{0, "OggS"sv, "audio/ogg"},
    Signature{0, "fLaC"sv, "audio/flac"},
    Signature{0, "wOF2"sv, "font/woff2"},
    Signature{0, "wOFF"sv, "font/woff"},
    Signature{0, "OTTO"sv, "font/otf"},
    Signature{0, "\x00\x01\x00\x00"sv, "font/ttf"},
    Signature{0, "ttcf"sv, "font/collection"},
    Signature{0, "PK\x03\x04"sv, "application/zip"},
    Signature{0, "%PDF-"sv, "application/pdf"},
};

} // namespace

std::string storedMediaType(std::string_view declared, std::string_view head) {
    auto type = sanitizeMediaType(declared);
    if (type != kOctetStream)
        return type;
    // Order matters: "ftypqt" and "ftypM4A" come before the plain "ftyp", which would match them
    // too. The offset is capped because substr throws past the end; with a 3-byte head and offset
    // 8 it yields an empty view, which matches nothing.
    for (const auto& signature : kSignatures)
        if (head.substr(std::min(signature.offset, head.size())).starts_with(signature.bytes))
            return std::string(signature.type);
    return type;
}

} // namespace lumivale::server
