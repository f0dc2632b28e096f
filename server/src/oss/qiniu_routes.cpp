/*
 * Serves the upload API, either as one form request or as a multipart upload in steps. Every route
 * verifies the token first and takes its limits from the policy inside it, then checks that the
 * target matches that policy before anything is written. The form route stores the object itself;
 * the stepped routes share one wrapper for these checks and leave the rest to ResumableUploads.
 */
#include "oss/qiniu_routes.h"

#include "oss/file_signature.h"
#include "oss/mime_limit.h"
#include "oss/multipart_form.h"
#include "oss/object_key.h"
#include "oss/qiniu_reply.h"
#include "util/base64.h"
#include "util/clock.h"

#include <variant>

namespace lumivale::server {

namespace {

constexpr std::string_view kUploadsPath = "/buckets/:bucket/objects/:key/uploads";

// The policy of a valid token, or the provider's refusal.
std::variant<UploadPolicy, Response> checkToken(const OssServices& services,
                                                std::optional<std::string_view> token) {
    if (!token || token->empty())
        return qiniuError(QiniuStatus::BadToken, "token not specified");
    auto verified = services.signer.verify(*token, nowMillis() / 1000);
    if (const auto* error = std::get_if<UploadTokenError>(&verified))
        return qiniuError(QiniuStatus::BadToken,
                          *error == UploadTokenError::Expired ? "expired token" : "bad token");
    return std::get<UploadPolicy>(std::move(verified));
}

// The upload may only write the object its token names.
std::optional<Response> checkTarget(const UploadPolicy& policy, std::string_view bucket,
                                    std::string_view key) {
    if (bucket != policy.bucket)
        return qiniuError(QiniuStatus::KeyMismatch, "bucket doesn't match with scope");
    if (key != policy.key)
        return qiniuError(QiniuStatus::KeyMismatch, "key doesn't match with scope");
    // Even a key that equals the token's is checked, since the store turns keys into file paths
    // without checking them itself.
    if (!isSafeObjectKey(key))
        return qiniuError(QiniuStatus::BadRequest, "invalid key");
    return std::nullopt;
}

std::optional<std::string_view> upToken(const Request& request) {
    // The trailing space belongs to the scheme, so "UpToken abc" yields "abc". The match is
    // case-sensitive, and a header with another scheme counts as no token.
    constexpr std::string_view scheme = "UpToken ";
    const auto header = request.header("Authorization");
    if (!header || !header->starts_with(scheme))
        return std::nullopt;
    return header->substr(scheme.size());
}

// The v2 routes: token from the header, key from the path ("~" means the token's own key).
template <class Action> Handler multipartStep(OssServices& services, Action action) {
    // `services` is captured by reference and must outlive the handler, while `action` is copied
    // into it. The action runs only after token, bucket and key have passed, so it can rely on the
    // policy.
    return [&services, action](const Request& request) -> Response {
        auto checked = checkToken(services, upToken(request));
        if (auto* refusal = std::get_if<Response>(&checked))
            return std::move(*refusal);
        const auto& policy = std::get<UploadPolicy>(checked);
        const auto encodedKey = request.pathParam("key");
        // Anything but "~" must decode, and checkTarget then compares it with policy.key. Past
        // that check both are equal, which is why the actions are given only the policy and no
        // separate key.
        const auto key = encodedKey == "~" ? std::optional(policy.key) : decodeUrlSafeBase64(encodedKey);
        if (!key)
            return qiniuError(QiniuStatus::BadRequest, "invalid encoded key");
        if (auto refusal = checkTarget(policy, request.pathParam("bucket"), *key))
            return std::move(*refusal);
        return action(request, policy);
    };
}

Response formUpload(OssServices& services, const Request& request) {
    const auto form = parseMultipartForm(request.header("Content-Type"), request.body());
    if (!form)
        return qiniuError(QiniuStatus::BadRequest, "invalid multipart format");
    const auto* token = findFormPart(*form, "token");
    // A missing token field is passed on as nullopt, so the reply is the same as for a missing
    // header.
    auto checked = checkToken(services, token ? std::optional(token->value) : std::nullopt);
    if (auto* refusal = std::get_if<Response>(&checked))
        return std::move(*refusal);
    const auto& policy = std::get<UploadPolicy>(checked);
    const auto* key = findFormPart(*form, "key");
    // The form's bucket is not read, so the policy's own is compared with itself; without a key
    // field the token's key is used.
    if (auto refusal = checkTarget(policy, policy.bucket, key ? key->value : std::string_view(policy.key)))
        return std::move(*refusal);
    const auto* file = findFormPart(*form, "file");
    // A "file" field without a filename is an ordinary text field and is refused.
    if (!file || !file->fileName)
        return qiniuError(QiniuStatus::BadRequest, "file not specified");
    if (file->value.size() > policy.maxBytes)
        return qiniuError(QiniuStatus::TooLarge, "file exceeds fsizeLimit");
    // Spares the staging work when the key is already taken. Another upload may still take it
    // before the commit below, whose insert has the final say.
    if (services.store.exists(policy.key))
        return qiniuError(QiniuStatus::Exists, "file exists");

    // The type is worked out from the declared one and the first bytes of the content; a shorter
    // file gives all it has. The limit is tested on this result because it is also what gets
    // stored.
    const auto type =
        storedMediaType(file->contentType, std::string_view(file->value).substr(0, kSignatureBytes));
    if (!mimeLimitAllows(policy.mimeLimit, type))
        return qiniuError(QiniuStatus::LimitedMimeType, "limited mimeType");

    StagedFile staged(services.store.stagingDir());
    staged.append(file->value);
    staged.finish();
    return committedReply(services.store.commit(staged, policy.key, policy.ownerId, type));
}

} // namespace

// The two routes that carry file bytes, the form and a single part, are given the connection's
// body limit; the others set none of their own.
RouteTable qiniuRoutes(OssServices& services) {
    const auto maxBodyBytes = services.transportBodyLimit;
    const std::string uploads(kUploadsPath);
    return {
        {restinio::http_method_post(), "/",
         [&services](const Request& request) { return formUpload(services, request); }, maxBodyBytes},
        {restinio::http_method_post(), uploads,
         multipartStep(services,
                       [&services](const Request&, const UploadPolicy& policy) {
                           return services.uploads.init(policy);
                       })},
        {restinio::http_method_put(), uploads + "/:uploadId/:partNumber",
         multipartStep(services,
                       [&services](const Request& request, const UploadPolicy& policy) {
                           return services.uploads.putPart(policy, request.pathParam("uploadId"),
                                                           request.pathParam("partNumber"), request.body());
                       }),
         maxBodyBytes},
        {restinio::http_method_post(), uploads + "/:uploadId",
         multipartStep(services,
                       [&services](const Request& request, const UploadPolicy& policy) {
                           return services.uploads.complete(policy, request.pathParam("uploadId"),
                                                            request.body());
                       })},
        {restinio::http_method_delete(), uploads + "/:uploadId",
         multipartStep(services,
                       [&services](const Request& request, const UploadPolicy& policy) {
                           return services.uploads.abort(policy, request.pathParam("uploadId"));
                       })},
    };
}

} // namespace lumivale::server
