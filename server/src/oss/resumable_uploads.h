#pragma once

#include "http/response.h"
#include "oss/object_store.h"
#include "oss/owner_usage.h"
#include "oss/upload_store.h"
#include "oss/upload_token.h"
#include "storage/database.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace lumivale::server {

// Multipart uploads in the provider's v2 protocol: init gives an upload id, parts arrive in any order
// (and again on retry), complete joins the listed parts into the object, abort drops them. Sessions
// and parts are kept in SQLite and under `<data dir>/uploads/<id>/`, so a restart does not lose them.
class ResumableUploads {
public:
    static constexpr int kMaxPartNumber = 10000;

    // Sessions live for `sessionLifetime`; an owner's parts count towards `ownerQuotaBytes`.
    ResumableUploads(const std::filesystem::path& dataDir, Database& database, ObjectStore& store,
                     std::chrono::seconds sessionLifetime, std::uint64_t ownerQuotaBytes);

    // Sessions past their expiry can never complete: their parts go. Run at start, once the schema is
    // in place, and then on a timer.
    void dropExpired();

    Response init(const UploadPolicy& policy);
    Response putPart(const UploadPolicy& policy, std::string_view uploadId, std::string_view partNumber,
                     std::string_view bytes);
    Response complete(const UploadPolicy& policy, std::string_view uploadId, std::string_view body);
    Response abort(const UploadPolicy& policy, std::string_view uploadId);

private:
    // The session's folder when `uploadId` names a live session for this policy's key.
    std::optional<std::filesystem::path> sessionDir(const UploadPolicy& policy, std::string_view uploadId);
    void forget(std::string_view uploadId);

    std::filesystem::path m_uploadsDir;
    Database& m_database;
    ObjectStore& m_store;
    UploadStore m_rows;
    OwnerUsage m_usage;
    std::chrono::seconds m_sessionLifetime;
    std::uint64_t m_ownerQuota = 0;
};

} // namespace lumivale::server
