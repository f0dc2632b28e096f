#pragma once

#include "support/http_client.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivale::test {

struct FormField {
    std::string name;
    std::string value;
    std::optional<std::string> fileName = std::nullopt; // makes it a file field
    std::string contentType = "application/octet-stream";
};

inline constexpr std::string_view kFormBoundary = "----lumivaleTestBoundary7MA4YWxk";

// A multipart/form-data body as browsers send it, and the matching Content-Type header.
std::string formBody(const std::vector<FormField>& fields);
Headers formHeaders(Headers extra = {});

// Signs in a demo account with its documented password; answers the session token.
std::string signIn(const HttpClient& client, std::string_view username);

// Bytes that differ at every offset of a large file, so a misplaced part or range shows.
std::string patternBytes(std::size_t size, unsigned seed = 1);

} // namespace lumivale::test
