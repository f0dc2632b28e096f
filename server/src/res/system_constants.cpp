/*
 * Holds the upload kinds and message length limits as compile-time tables and offers them both as
 * lookups and as one JSON document. Lookups and JSON read the same tables, so a changed limit
 * reaches both together.
 */
#include "res/system_constants.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace lumivale::server {

namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

// The codes do not follow the row order (file is 2, video is 1), so a row's position must not be
// used as its code. Sizes are in bytes: 50 * kMiB is 52428800.
constexpr std::array<UploadKindInfo, 5> kUploadKinds{{
    {"image", "image/", 0, 12000, 3 * kMiB, "image/*"},
    {"file", "file/", 2, 12000, 50 * kMiB, "!image/*;!video/*"},
    {"video", "video/", 1, 12000, 20 * kMiB, "video/*;"},
    {"audio", "audio/", 4, 12000, 10 * kMiB,
     "audio/mp3;audio/x-mpeg;audio/mpeg;audio/webm;audio/wav;video/webm;"},
    {"font", "font/", 3, 12000, 12 * kMiB, "font/*"},
}};

constexpr std::array<std::pair<MessageType, std::size_t>, 7> kMaxMessageLengths{{
    {MessageType::TEXT, 2048},
    {MessageType::IMG, 2048},
    {MessageType::VIDEO, 2048},
    {MessageType::FILE, 2048},
    {MessageType::SYSTEM, 10240},
    {MessageType::AI_CHAT, 8192},
    {MessageType::GROUP_NOTICE, 4096},
}};

} // namespace

// The match is exact, and an unknown type gives null. The pointer leads into the static table, so
// it stays valid and must not be freed.
const UploadKindInfo* SystemConstants::findUploadKind(std::string_view type) {
    const auto* it = std::find_if(kUploadKinds.begin(), kUploadKinds.end(),
                                  [type](const UploadKindInfo& kind) { return kind.type == type; });
    return it == kUploadKinds.end() ? nullptr : it;
}

// A type without an entry gives no value, which is different from a limit of 0.
std::optional<std::size_t> SystemConstants::maxMessageLength(MessageType type) {
    const auto* it = std::find_if(kMaxMessageLengths.begin(), kMaxMessageLengths.end(),
                                  [type](const auto& entry) { return entry.first == type; });
    return it == kMaxMessageLengths.end() ? std::nullopt : std::optional(it->second);
}

nlohmann::json SystemConstants::toJson() {
    auto ossInfo = nlohmann::json::object();
    for (const auto& kind : kUploadKinds) {
        ossInfo[std::string(kind.type)] = {
            {"type", kind.type},       {"path", kind.path},         {"code", kind.code},
            {"timeOut", kind.timeOut}, {"fileSize", kind.fileSize}, {"fileType", kind.fileType},
        };
    }
    auto msgInfo = nlohmann::json::object();
    // JSON object keys are text, so each message type appears as its enum number in decimal.
    for (const auto& [type, maxLength] : kMaxMessageLengths)
        msgInfo[std::to_string(static_cast<int>(type))] = {{"maxLength", maxLength}};
    return {{"ossInfo", std::move(ossInfo)}, {"msgInfo", std::move(msgInfo)}};
}

} // namespace lumivale::server
