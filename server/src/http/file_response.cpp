/*
 * Turns a file on disk into a whole, partial, not-modified or unsatisfiable answer. serveFile
 * fills the shared headers first, then compares the ETag, and looks at Range only when that did
 * not match. parseRange reduces the header to one pair of byte positions, and fileSlice opens that
 * part of the file. Size and ETag are taken from the caller's ServedFile as given, so they must
 * describe the file at its path.
 */
#include "http/file_response.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <optional>

namespace lumivale::server {

namespace {

// What one write takes from disk; many concurrent downloads hold at most this much each.
constexpr restinio::file_size_t kChunkBytes = 256 * 1024;

// Both ends are included, as in the Range header: 0 and 99 mean 100 bytes.
struct ByteRange {
    std::uint64_t first;
    std::uint64_t last;
};

// The whole text must be decimal digits: "12x", "-5", an empty text and a value beyond 64 bits
// give nullopt. The end check is needed because from_chars stops at the x and still reports
// success.
std::optional<std::uint64_t> parseNumber(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// nullopt: no usable single range (serve the whole file); a range with first > last: unsatisfiable.
std::optional<ByteRange> parseRange(std::string_view header, std::uint64_t size) {
    constexpr std::string_view prefix = "bytes=";
    if (!header.starts_with(prefix) || header.find(',') != std::string_view::npos)
        return std::nullopt;
    const auto bounds = header.substr(prefix.size());
    const auto dash = bounds.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const auto from = bounds.substr(0, dash);
    const auto to = bounds.substr(dash + 1);
    constexpr ByteRange unsatisfiable{1, 0};
    // "-200" asks for the last 200 bytes, which of 1000 are 800 to 999. A suffix longer than the
    // file is cut to its size, so the subtraction cannot wrap.
    if (from.empty()) {
        const auto suffix = parseNumber(to);
        if (!suffix)
            return std::nullopt;
        if (*suffix == 0 || size == 0)
            return unsatisfiable;
        return ByteRange{size - std::min(*suffix, size), size - 1};
    }
    const auto first = parseNumber(from);
    const auto last = to.empty() ? std::optional(size == 0 ? 0 : size - 1) : parseNumber(to);
    if (!first || !last)
        return std::nullopt;
    // Tested before last < first: "1000-" on a 1000-byte file has first 1000 and last 999 and must
    // count as unsatisfiable, not as malformed. Past this point size is at least 1, so size - 1
    // cannot wrap.
    if (*first >= size)
        return unsatisfiable;
    if (*last < *first)
        return std::nullopt;
    return ByteRange{*first, std::min(*last, size - 1)};
}

// Opened now, so a missing file fails the handler rather than the write.
std::shared_ptr<restinio::sendfile_t> fileSlice(const std::filesystem::path& path, std::uint64_t offset,
                                                std::uint64_t length) {
    return std::make_shared<restinio::sendfile_t>(
        restinio::sendfile(path.string()).offset_and_size(offset, length).chunk_size(kChunkBytes));
}

} // namespace

Response serveFile(const Request& request, const ServedFile& file) {
    Response response;
    response.contentType = file.contentType;
    const auto etag = fmt::format("\"{}\"", file.etag);
    response.headers = {
        {"ETag", etag},
        {"Cache-Control", file.cacheControl},
        {"Accept-Ranges", "bytes"},
        // Uploaded content must never run as a page of this origin.
        {"X-Content-Type-Options", "nosniff"},
        {"Content-Security-Policy", "sandbox; default-src 'none'; style-src 'unsafe-inline'; img-src data:"},
    };
    if (request.header("If-None-Match") == std::optional<std::string_view>(etag)) {
        response.status = restinio::status_not_modified();
        // An empty contentType makes the router leave Content-Type out.
        response.contentType.clear();
        return response;
    }
    const auto rangeHeader = request.header("Range");
    const auto range = rangeHeader ? parseRange(*rangeHeader, file.size) : std::nullopt;
    if (!range) {
        response.file = fileSlice(file.path, 0, file.size);
        return response;
    }
    if (range->first > range->last) {
        response.status = restinio::status_requested_range_not_satisfiable();
        response.contentType.clear();
        response.headers.emplace_back("Content-Range", fmt::format("bytes */{}", file.size));
        return response;
    }
    response.status = restinio::status_partial_content();
    response.headers.emplace_back("Content-Range",
                                  fmt::format("bytes {}-{}/{}", range->first, range->last, file.size));
    // Both ends count, hence the + 1: 800 to 999 is 200 bytes.
    response.file = fileSlice(file.path, range->first, range->last - range->first + 1);
    return response;
}

} // namespace lumivale::server
