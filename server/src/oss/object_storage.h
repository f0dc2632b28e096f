#pragma once

#include "oss/object_store.h"
#include "oss/resumable_uploads.h"
#include "oss/upload_token.h"

#include <filesystem>
#include <string>

namespace lumivale::server {

// What the upload, download and delete routes share; lives as long as the server.
struct ObjectStorage {
    ObjectStorage(const std::filesystem::path& dataDir, Database& database, std::string secret)
        : signer(std::move(secret))
        , store(dataDir, database)
        , uploads(dataDir, database, store) {}

    UploadTokenSigner signer;
    ObjectStore store;
    ResumableUploads uploads;
};

} // namespace lumivale::server
