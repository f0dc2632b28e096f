#pragma once

#include "http/route.h"
#include "oss/object_storage.h"

namespace lumivale::server {

// The provider's upload API at the service root, as the browser upload library speaks it: form
// upload `POST /` and the v2 multipart upload under `/buckets/…`. `maxBodyBytes`: the largest request
// these routes take (a form upload or one part).
RouteTable qiniuRoutes(ObjectStorage& storage, std::size_t maxBodyBytes);

} // namespace lumivale::server
