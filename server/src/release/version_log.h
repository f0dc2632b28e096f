#pragma once

#include "storage/database.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumivale::server {

struct VersionPageQuery {
    std::int64_t page = 1;
    std::int64_t size = 10;
    bool byUpdateTime = false; // else by creation time
    bool descending = true;
    bool latestOnly = false;
    std::optional<std::string> keyword; // in the version or its notice summary
};

// The published versions and their notices. The newest by creation time is the latest.
// Records: `id`, `version`, `noticeSummary`, `notice`, `isLatest`, `createTime`, `updateTime` (ms).
class VersionLog {
public:
    explicit VersionLog(Database& database)
        : m_database(database) {}

    // "latest" or a version, with or without a leading "v".
    std::optional<nlohmann::json> find(std::string_view version);
    // `total`, `pages`, `size`, `current`, `records`.
    nlohmann::json page(const VersionPageQuery& query);

private:
    Database& m_database;
};

} // namespace lumivale::server
