/*
 * Takes an avatar upload through authentication, form parsing, and size and format checks, then
 * stages the bytes and commits them to the object store. Bad input is thrown as a parameter error,
 * while a commit that does not store the object is answered with an update failure.
 */
#include "user/avatar_routes.h"

#include "http/api_error.h"
#include "http/envelope.h"
#include "oss/multipart_form.h"
#include "oss/object_key.h"
#include "user/avatar_image.h"

#include <algorithm>

namespace lumivale::server {

namespace {

// Room for the multipart framing around the largest picture.
constexpr std::size_t kFormOverheadBytes = 16 * 1024;

Response changeAvatar(UserServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto form = parseMultipartForm(request.header("Content-Type"), request.body());
    if (!form)
        throw paramError("请求体须为 multipart/form-data");
    const auto* file = findFormPart(*form, "file");
    // A part without a file name is an ordinary form field and counts as no file.
    if (!file || !file->fileName)
        throw paramError("file 不能为空");
    if (file->value.empty())
        throw paramError("file 不能为空文件");
    if (file->value.size() > kMaxAvatarBytes)
        throw paramError("file 不能超过 2 MB");
    // The bytes decide the format, not the name or type the sender gave; the key's extension and
    // the stored media type both follow from it.
    const auto format = detectAvatarFormat(file->value);
    if (!format)
        throw paramError("file 须为 PNG、JPEG 或 SVG 图片");

    const auto key = newObjectKey("avatar/", session.userId, format->extension);
    StagedFile staged(services.objects.stagingDir());
    staged.append(file->value);
    staged.finish();
    // The callback sets the avatar through the connection that commit passes in, rather than
    // opening a write of its own.
    const auto committed = services.objects.commit(
        staged, key, session.userId, format->mediaType,
        [&](SQLite::Database& connection) { services.users.setAvatar(connection, session.userId, key); });
    if (committed.outcome == ObjectStore::Outcome::OverQuota)
        return failure(ResultCode::UPDATE_ERR, "存储空间已满，请先删除不用的文件");
    if (committed.outcome != ObjectStore::Outcome::Stored)
        return failure(ResultCode::UPDATE_ERR);
    return success(key);
}

} // namespace

// The handler keeps a reference, so services must outlive the table. The body limit is 2,097,152 +
// 16,384 = 2,113,536 bytes, or the transport's limit if that is lower.
RouteTable avatarRoutes(UserServices& services) {
    auto& s = services;
    return {
        {restinio::http_method_put(), "/user/info/avatar",
         [&s](const Request& r) { return changeAvatar(s, r); },
         std::min(kMaxAvatarBytes + kFormOverheadBytes, s.transportBodyLimit)},
    };
}

} // namespace lumivale::server
