#pragma once

#include <SQLiteCpp/Database.h>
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

struct NewVersion {
    std::string version;
    std::string noticeSummary;
    std::string notice;
    std::int64_t createdAt = 0; // ms
};

// The published versions and their notices. The newest by creation time is the latest.
// Records: `id`, `version`, `noticeSummary`, `notice`, `isLatest`, `createTime`, `updateTime` (ms).
// Every call runs on a connection the caller holds.
class VersionStore {
public:
    // "latest" or a version, with or without a leading "v".
    std::optional<nlohmann::json> find(SQLite::Database& connection, std::string_view version) const;
    // `total`, `pages`, `size`, `current`, `records`.
    nlohmann::json page(SQLite::Database& connection, const VersionPageQuery& query) const;

    void insert(SQLite::Database& connection, const NewVersion& version) const;
};

} // namespace lumivale::server
