#pragma once

#include "model/message_type.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace lumivale::server {

// One upload kind (`UploadKind`): where its objects live and what it accepts.
struct UploadKindInfo {
    std::string_view type; // also the kind's name in `ossInfo`
    std::string_view path; // object-key prefix
    int code;
    int timeOut;               // ms
    std::uint64_t fileSize;    // bytes
    std::string_view fileType; // accept filter for the client's file picker
};

// The service's limits, served to the client at start and enforced by the upload and message code.
class SystemConstants {
public:
    static const UploadKindInfo* findUploadKind(std::string_view type);

    // Longest `content` for a message type; types without a limit answer nothing.
    static std::optional<std::size_t> maxMessageLength(MessageType type);

    // `{"ossInfo": {...}, "msgInfo": {...}}`
    static nlohmann::json toJson();
};

} // namespace lumivale::server
