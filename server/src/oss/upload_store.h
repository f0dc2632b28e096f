#pragma once

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumivale::server {

// The rows of multipart upload sessions and their parts. Every call runs on a connection the caller
// holds (inside its transaction); times are seconds since the epoch, as the protocol's.
class UploadStore {
public:
    struct Upload {
        std::string uploadId;
        std::string objectKey;
        std::int64_t ownerId = 0;
        std::uint64_t maxBytes = 0;
        std::int64_t expiresAt = 0;
        std::int64_t createdAt = 0; // milliseconds, as every other row's
    };
    struct Part {
        int number = 0;
        std::string etag;
    };

    void open(SQLite::Database& connection, const Upload& upload) const;
    // Whether `uploadId` is a session for `objectKey` that has not expired by `now`.
    bool isLive(SQLite::Database& connection, std::string_view uploadId, const std::string& objectKey,
                std::int64_t now) const;
    // Drops the sessions expired by `now` (their parts go with them); answers their ids.
    std::vector<std::string> dropExpired(SQLite::Database& connection, std::int64_t now) const;
    void drop(SQLite::Database& connection, std::string_view uploadId) const;
    // Drops every session for `objectKey`; answers their ids.
    std::vector<std::string> dropForKey(SQLite::Database& connection, const std::string& objectKey) const;

    // Bytes of the session's parts other than `partNumber`.
    std::uint64_t bytesBesides(SQLite::Database& connection, std::string_view uploadId, int partNumber) const;
    // Records a part, replacing an earlier upload of the same number.
    void putPart(SQLite::Database& connection, std::string_view uploadId, int partNumber,
                 const std::string& etag, std::uint64_t size) const;
    std::vector<Part> parts(SQLite::Database& connection, std::string_view uploadId) const;
};

} // namespace lumivale::server
