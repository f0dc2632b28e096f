/*
 * Handles the upload of a new profile picture. The request is authenticated, its form parsed and
 * the file checked for presence, size and format; the bytes are then staged and committed under a
 * new key, with the user's row updated through a callback given to the commit.
 */
#include "oss/avatar_routes.h"

#include "http/api_error.h"
#include "http/envelope.h"
#include "oss/avatar_image.h"
#include "oss/multipart_form.h"
#include "oss/object_key.h"
#include "util/clock.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>

namespace lumivale::server {

namespace {

// Room for the multipart framing around the largest picture.
constexpr std::size_t kFormOverheadBytes = 16 * 1024;

Response changeAvatar(ObjectStore& store, const Authenticator& authenticator, const Request& request) {
    const auto session = authenticator.require(request);
    const auto form = parseMultipartForm(request.header("Content-Type"), request.body());
    if (!form)
        throw paramError("请求体须为 multipart/form-data");
    const auto* file = findFormPart(*form, "file");
    // A part without a file name is an ordinary form field, not an upload.
    if (!file || !file->fileName)
        throw paramError("file 不能为空");
    if (file->value.empty())
        throw paramError("file 不能为空文件");
    // Needed besides the route's limit, which covers the whole body and so leaves room for a
    // slightly larger file.
    if (file->value.size() > kMaxAvatarBytes)
        throw paramError("file 不能超过 2 MB");
    // Judged from the bytes; this format also supplies the key's extension and the media type.
    const auto format = detectAvatarFormat(file->value);
    if (!format)
        throw paramError("file 须为 PNG、JPEG 或 SVG 图片");

    const auto key = newObjectKey("avatar/", session.userId, format->extension);
    StagedFile staged(store.stagingDir());
    staged.append(file->value);
    staged.finish();
    const auto stored =
        store.commit(staged, key, session.userId, format->mediaType, [&](SQLite::Database& db) {
            SQLite::Statement update(db, "UPDATE users SET avatar = ?, updated_at = ? WHERE id = ?");
            update.bind(1, key);
            update.bind(2, nowMillis());
            update.bind(3, session.userId);
            update.exec();
        });
    if (!stored)
        return failure(ResultCode::UPDATE_ERR);
    return success(key);
}

} // namespace

RouteTable avatarRoutes(ObjectStore& store, const Authenticator& authenticator,
                        std::size_t transportBodyLimit) {
    // The body limit is 2,097,152 + 16,384 = 2,113,536 bytes, or the transport's if lower. The
    // handler holds references, so both objects must outlive the routes.
    return {
        {restinio::http_method_put(), "/user/info/avatar",
         [&store, &authenticator](const Request& request) {
             return changeAvatar(store, authenticator, request);
         },
         std::min(kMaxAvatarBytes + kFormOverheadBytes, transportBodyLimit)},
    };
}

} // namespace lumivale::server
