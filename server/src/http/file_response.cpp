#include "http/file_response.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace lumivale::server {

namespace {

struct ByteRange {
    std::uint64_t first;
    std::uint64_t last;
};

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
    if (*first >= size)
        return unsatisfiable;
    if (*last < *first)
        return std::nullopt;
    return ByteRange{*first, std::min(*last, size - 1)};
}

std::string readBytes(const std::filesystem::path& path, std::uint64_t offset, std::uint64_t length) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "cannot open a stored object");
    std::string bytes(length, '\0');
    std::uint64_t done = 0;
    while (done < length) {
        const auto got = ::pread(fd, bytes.data() + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ::close(fd);
            throw std::runtime_error("a stored object is shorter than recorded");
        }
        done += static_cast<std::uint64_t>(got);
    }
    ::close(fd);
    return bytes;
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
        response.contentType.clear();
        return response;
    }
    const auto rangeHeader = request.header("Range");
    const auto range = rangeHeader ? parseRange(*rangeHeader, file.size) : std::nullopt;
    if (!range) {
        response.body = readBytes(file.path, 0, file.size);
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
    response.body = readBytes(file.path, range->first, range->last - range->first + 1);
    return response;
}

} // namespace lumivale::server
