/*
 * Two handlers for signed-in users: one hands out an upload token for a new object key, the other
 * deletes an object by key. Both authenticate before they look at any parameter. The first stores
 * nothing here, as everything the upload may do is written into the signed policy.
 */
#include "oss/upload_routes.h"

#include "http/api_error.h"
#include "http/envelope.h"
#include "oss/object_key.h"
#include "res/system_constants.h"
#include "util/clock.h"

#include <fmt/format.h>

namespace lumivale::server {

namespace {

constexpr std::int64_t kTokenSeconds = 60 * 60;

// Voice recordings ask for "sound"; they live with the other audio.
const UploadKindInfo* findKind(std::string_view kind) {
    return SystemConstants::findUploadKind(kind == "sound" ? "audio" : kind);
}

Response issueToken(OssServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto name = request.pathParam("kind");
    const auto* kind = findKind(name);
    if (!kind)
        throw paramError(fmt::format("kind 不支持：{}", name));
    UploadPolicy policy;
    policy.bucket = UploadTokenSigner::kBucket;
    // The key is made here from the kind's path and the user id, so a client cannot pick the name
    // it writes to.
    policy.key = newObjectKey(kind->path, session.userId);
    policy.maxBytes = kind->fileSize;
    // The clock is in milliseconds and the deadline in seconds: 1,700,000,000,500 becomes
    // 1,700,000,000, plus 3,600 gives 1,700,003,600.
    policy.deadline = nowMillis() / 1000 + kTokenSeconds;
    policy.ownerId = session.userId;
    policy.mimeLimit = kind->fileType;
    return success({{"key", policy.key}, {"uploadToken", services.signer.issue(policy)}});
}

Response deleteObject(OssServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto key = request.query("key");
    if (!key || key->empty())
        throw paramError("key 不能为空");
    // The key is free text from the query, so its shape is checked before the store sees it.
    if (!isSafeObjectKey(*key))
        throw paramError("key 格式错误");
    // The store is given the user id and decides on ownership itself; its answer is only
    // translated into a response here.
    switch (services.store.remove(*key, session.userId)) {
    case ObjectStore::Removal::Removed:
        return success();
    case ObjectStore::Removal::Missing:
        return failure(ResultCode::DELETE_NOEXIST_ERR);
    case ObjectStore::Removal::NotOwner:
        break;
    }
    return failure(ResultCode::PERMISSION_ERR, "只能删除自己上传的文件");
}

} // namespace

RouteTable uploadRoutes(OssServices& services) {
    // The handlers keep a reference to the services, which must therefore outlive the returned
    // table.
    auto& s = services;
    return {
        {restinio::http_method_get(), "/res/user/:kind", [&s](const Request& r) { return issueToken(s, r); }},
        {restinio::http_method_delete(), "/res/user/files",
         [&s](const Request& r) { return deleteObject(s, r); }},
    };
}

} // namespace lumivale::server
