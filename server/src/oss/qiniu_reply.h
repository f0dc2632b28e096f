#pragma once

#include "http/response.h"
#include "oss/object_store.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>

namespace lumivale::server {

// The upload API answers as the object-storage provider does: the HTTP status is the error code the
// browser library reports, the body `{"error": "..."}`.
enum class QiniuStatus : std::uint16_t {
    BadRequest = 400,
    BadToken = 401,
    KeyMismatch = 403,
    LimitedMimeType = 403,
    TooLarge = 413,
    NoSuchUpload = 612,
    Exists = 614,
};

Response qiniuSuccess(nlohmann::json body);
// The answer to storing an upload's object.
Response committedReply(const ObjectStore::Committed& committed);
Response qiniuError(QiniuStatus status, std::string_view error);

} // namespace lumivale::server
