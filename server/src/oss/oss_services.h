#pragma once

#include "auth/authenticator.h"
#include "oss/object_store.h"
#include "oss/resumable_uploads.h"
#include "oss/upload_token.h"
#include "storage/database.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace lumivale::server {

// What the upload, download and delete routes need; owned by the server, outlives every route.
struct OssServices {
    OssServices(const std::filesystem::path& dataDir, Database& database, std::string secret,
                const Authenticator& authenticator, std::size_t transportBodyLimit,
                std::uint64_t ownerQuotaBytes, std::chrono::seconds uploadSessionLifetime)
        : authenticator(authenticator)
        , transportBodyLimit(transportBodyLimit)
        , signer(std::move(secret))
        , store(dataDir, database, ownerQuotaBytes)
        , uploads(dataDir, database, store, uploadSessionLifetime, ownerQuotaBytes) {}

    const Authenticator& authenticator;
    // What the connection reads at most: uploads are the only requests allowed to reach it.
    std::size_t transportBodyLimit;
    UploadTokenSigner signer;
    ObjectStore store;
    ResumableUploads uploads;
};

} // namespace lumivale::server
