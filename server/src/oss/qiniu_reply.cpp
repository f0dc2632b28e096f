/*
 * Builds the JSON replies of the upload API and maps the outcome of a store commit onto them: a
 * stored object answers with its key and etag, a refusal with a status and an error text.
 */
#include "oss/qiniu_reply.h"

namespace lumivale::server {

Response qiniuSuccess(nlohmann::json body) {
    Response response;
    response.body = body.dump();
    return response;
}

Response qiniuError(QiniuStatus status, std::string_view error) {
    Response response;
    const auto code = static_cast<std::uint16_t>(status);
    // The error text is used twice, as the reason phrase here and in the JSON body. The status
    // line is built by hand because codes such as 612 are not standard HTTP.
    response.status = restinio::http_status_line_t(restinio::http_status_code_t(code), std::string(error));
    response.body = nlohmann::json{{"error", error}}.dump();
    return response;
}

Response committedReply(const ObjectStore::Committed& committed) {
    switch (committed.outcome) {
    case ObjectStore::Outcome::Stored:
        break;
    case ObjectStore::Outcome::KeyTaken:
        return qiniuError(QiniuStatus::Exists, "file exists");
    case ObjectStore::Outcome::OverQuota:
        return qiniuError(QiniuStatus::TooLarge, "storage quota exceeded");
    }
    return qiniuSuccess({{"key", committed.object.key}, {"hash", committed.object.etag}});
}

} // namespace lumivale::server
