/*
 * Runs uploads that arrive in numbered parts. init opens a session as a row and a folder named by
 * its id; putPart saves each part there as a file named by its number and records its etag and
 * size. complete compares the client's list with these records, joins the files in the listed
 * order and commits the result to the ObjectStore. A stored object or an abort ends the session
 * through forget. Each later step looks the session up by its id, the token's key and the current
 * time.
 */
#include "oss/resumable_uploads.h"

#include "http/json_object.h"
#include "oss/file_signature.h"
#include "oss/mime_limit.h"
#include "oss/qiniu_reply.h"
#include "oss/staged_file.h"
#include "util/clock.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <vector>

namespace lumivale::server {

namespace {

constexpr std::size_t kUploadIdBytes = 16;

std::string newUploadId() {
    unsigned char random[kUploadIdBytes];
    randombytes_buf(random, sizeof random);
    char hex[2 * kUploadIdBytes + 1];
    sodium_bin2hex(hex, sizeof hex, random, sizeof random);
    return hex;
}

// Accepts just the form newUploadId produces, 32 lowercase hex digits. The id becomes a folder
// name, so no slash or dot may get through.
bool isUploadId(std::string_view id) {
    return id.size() == 2 * kUploadIdBytes && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::optional<int> parsePartNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so `end` must reach the end of the
    // text: "12a" parses as 12 but is refused. A number too large for int sets `error`.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 1 ||
        value > ResumableUploads::kMaxPartNumber)
        return std::nullopt;
    return value;
}

using ListedPart = UploadStore::Part;

// One bad entry rejects the whole list. Gaps are accepted but repeats are not: 1, 3, 7 passes,
// while 1, 3, 3 is refused.
std::optional<std::vector<ListedPart>> parseParts(const nlohmann::json& body) {
    if (!body.is_object() || !body.contains("parts") || !body["parts"].is_array() || body["parts"].empty())
        return std::nullopt;
    std::vector<ListedPart> parts;
    for (const auto& part : body["parts"]) {
        if (!part.is_object() || !part.contains("partNumber") || !part["partNumber"].is_number_integer() ||
            !part.contains("etag") || !part["etag"].is_string())
            return std::nullopt;
        // Read as 64 bits so the range check runs before the value is narrowed to int.
        const auto number = part["partNumber"].get<std::int64_t>();
        // Listed in increasing order, as the protocol asks.
        if (number < 1 || number > ResumableUploads::kMaxPartNumber ||
            (!parts.empty() && number <= parts.back().number))
            return std::nullopt;
        parts.push_back({static_cast<int>(number), part["etag"].get<std::string>()});
    }
    return parts;
}

} // namespace

ResumableUploads::ResumableUploads(const std::filesystem::path& dataDir, Database& database,
                                   ObjectStore& store, std::chrono::seconds sessionLifetime,
                                   std::uint64_t ownerQuotaBytes)
    : m_uploadsDir(dataDir / "uploads")
    , m_database(database)
    , m_store(store)
    , m_sessionLifetime(sessionLifetime)
    , m_ownerQuota(ownerQuotaBytes) {
    std::filesystem::create_directories(m_uploadsDir);
}

void ResumableUploads::dropExpired() {
    const auto now = nowMillis() / 1000;
    const auto expired = m_database.transaction(
        [&](SQLite::Database& connection) { return m_rows.dropExpired(connection, now); });
    // Folders go after their rows, so a session is no longer on record when its files disappear.
    for (const auto& id : expired)
        std::filesystem::remove_all(m_uploadsDir / id);
}

Response ResumableUploads::init(const UploadPolicy& policy) {
    const auto id = newUploadId();
    const auto expireAt = nowMillis() / 1000 + m_sessionLifetime.count();
    // The folder is made before the row, so a session that can be looked up already has a place
    // for its parts.
    std::filesystem::create_directories(m_uploadsDir / id);
    // One live session per key (a token names one key): a token cannot pile sessions up on disk.
    const auto dropped = m_database.transaction([&](SQLite::Database& connection) {
        auto ids = m_rows.dropForKey(connection, policy.key);
        m_rows.open(connection, {id, policy.key, policy.ownerId, policy.maxBytes, expireAt, nowMillis()});
        return ids;
    });
    for (const auto& old : dropped)
        std::filesystem::remove_all(m_uploadsDir / old);
    return qiniuSuccess({{"uploadId", id}, {"expireAt", expireAt}});
}

std::optional<std::filesystem::path> ResumableUploads::sessionDir(const UploadPolicy& policy,
                                                                  std::string_view uploadId) {
    if (!isUploadId(uploadId))
        return std::nullopt;
    const bool live = m_database.withConnection([&](SQLite::Database& connection) {
        return m_rows.isLive(connection, uploadId, policy.key, nowMillis() / 1000);
    });
    if (!live)
        return std::nullopt;
    return m_uploadsDir / std::string(uploadId);
}

Response ResumableUploads::putPart(const UploadPolicy& policy, std::string_view uploadId,
                                   std::string_view partNumber, std::string_view bytes) {
    const auto number = parsePartNumber(partNumber);
    if (!number)
        return qiniuError(QiniuStatus::BadRequest, "invalid partNumber");
    const auto dir = sessionDir(policy, uploadId);
    if (!dir)
        return qiniuError(QiniuStatus::NoSuchUpload, "no such uploadId");

    // Staged in the session's own folder, so the rename below is a move within one directory and
    // replaces an earlier upload of the same part.
    StagedFile part(*dir);
    part.append(bytes);
    part.finish();
    const std::string id(uploadId);
    const auto refusal = m_database.transaction([&](SQLite::Database& connection) -> std::optional<Response> {
        // Both sums leave out the earlier copy of this part, because it is about to be replaced.
        // With maxBytes 100 and 90 bytes in other parts, sending part 3 again with 10 bytes passes
        // and with 11 is refused.
        if (m_rows.bytesBesides(connection, uploadId, *number) + part.size() > policy.maxBytes)
            return qiniuError(QiniuStatus::TooLarge, "file exceeds fsizeLimit");
        if (m_usage.besidesPart(connection, policy.ownerId, id, *number) + part.size() > m_ownerQuota)
            return qiniuError(QiniuStatus::TooLarge, "storage quota exceeded");
        m_rows.putPart(connection, uploadId, *number, part.etag(), part.size());
        // Done inside the transaction, so a rename that throws also keeps the new etag from being
        // committed without its file.
        std::filesystem::rename(part.path(), *dir / std::to_string(*number));
        part.release();
        return std::nullopt;
    });
    if (refusal)
        return *refusal;
    return qiniuSuccess({{"etag", part.etag()}});
}

Response ResumableUploads::complete(const UploadPolicy& policy, std::string_view uploadId,
                                    std::string_view body) {
    // A body that does not parse becomes a JSON null, which parseParts refuses. The mimeType
    // lookup further down can therefore count on an object.
    const auto json = JsonObject::parseValue(body).value_or(nullptr);
    const auto parts = parseParts(json);
    if (!parts)
        return qiniuError(QiniuStatus::BadRequest, "invalid parts");
    const auto dir = sessionDir(policy, uploadId);
    if (!dir)
        return qiniuError(QiniuStatus::NoSuchUpload, "no such uploadId");

    const auto recorded = m_database.withConnection(
        [&](SQLite::Database& connection) { return m_rows.parts(connection, uploadId); });
    // The client must repeat the recorded etag of each part it lists. Recorded parts it does not
    // list are simply left out of the object.
    for (const auto& part : *parts) {
        const auto it = std::find_if(recorded.begin(), recorded.end(),
                                     [&](const ListedPart& row) { return row.number == part.number; });
        if (it == recorded.end() || it->etag != part.etag)
            return qiniuError(QiniuStatus::BadRequest, fmt::format("part {} was not uploaded", part.number));
    }

    StagedFile object(m_store.stagingDir());
    for (const auto& part : *parts)
        object.appendFile(*dir / std::to_string(part.number));
    object.finish();
    // putPart limits the recorded parts; this tests the joined size against the policy of the
    // token sent with this request.
    if (object.size() > policy.maxBytes)
        return qiniuError(QiniuStatus::TooLarge, "file exceeds fsizeLimit");
    const auto declared = json.contains("mimeType") && json["mimeType"].is_string()
                              ? json["mimeType"].get<std::string>()
                              : std::string();
    const auto type = storedMediaType(declared, object.head());
    if (!mimeLimitAllows(policy.mimeLimit, type))
        return qiniuError(QiniuStatus::LimitedMimeType, "limited mimeType");
    const auto committed = m_store.commit(object, policy.key, policy.ownerId, type);
    // After a taken key or a passed quota the session and its parts stay, so the client can try
    // again or abort.
    if (committed.outcome == ObjectStore::Outcome::Stored)
        forget(uploadId);
    return committedReply(committed);
}

Response ResumableUploads::abort(const UploadPolicy& policy, std::string_view uploadId) {
    if (!sessionDir(policy, uploadId))
        return qiniuError(QiniuStatus::NoSuchUpload, "no such uploadId");
    forget(uploadId);
    return qiniuSuccess(nlohmann::json::object());
}

// The id goes straight into remove_all, so callers must have had it accepted by sessionDir first,
// as complete and abort do.
void ResumableUploads::forget(std::string_view uploadId) {
    m_database.transaction([&](SQLite::Database& connection) { m_rows.drop(connection, uploadId); });
    std::filesystem::remove_all(m_uploadsDir / std::string(uploadId));
}

} // namespace lumivale::server
