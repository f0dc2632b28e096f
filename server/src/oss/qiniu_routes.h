#pragma once

#include "http/route.h"
#include "oss/oss_services.h"

namespace lumivale::server {

// The provider's upload API at the service root, as the browser upload library speaks it: form
// upload `POST /` and the v2 multipart upload under `/buckets/…`. A form upload or one part may
// take the connection's whole body limit.
RouteTable qiniuRoutes(OssServices& services);

} // namespace lumivale::server
