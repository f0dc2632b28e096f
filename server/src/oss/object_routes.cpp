#include "oss/object_routes.h"

#include "http/file_response.h"
#include "oss/object_key.h"

namespace lumivale::server {

namespace {

Response download(ObjectStore& store, const Request& request) {
    const auto key = request.pathParam("key");
    if (!isSafeObjectKey(key))
        return plainText(restinio::status_bad_request(), "invalid object key");
    const auto object = store.find(key);
    if (!object)
        return plainText(restinio::status_not_found(), "no such object");
    // Keys are never reused for other content, so a copy stays good; deletion only removes it.
    return serveFile(request, {store.fileOf(key), object->size, object->contentType, object->etag,
                               "public, max-age=31536000, immutable"});
}

} // namespace

RouteTable objectRoutes(OssServices& services) {
    auto& store = services.store;
    return {
        {restinio::http_method_get(), "/oss/:key(.*)",
         [&store](const Request& request) { return download(store, request); }},
    };
}

} // namespace lumivale::server
