/*
 * Joins the route tables of the domains into one router and decides the URL prefix of each. The
 * prefix goes before the paths in the table, so the AI table's `/chat/ai/robot/list/:roomId` is
 * served below `/api`, while the upload provider, stored objects and release packages get an empty
 * prefix. The AI handlers, for one, keep a reference to their services, so `services` must outlive
 * the router's use of the tables.
 */
#include "app/routes.h"

#include "ai/ai_routes.h"
#include "auth/auth_routes.h"
#include "chat/chat_routes.h"
#include "community/community_routes.h"
#include "contact/friend_routes.h"
#include "dev/dev_routes.h"
#include "font/font_routes.h"
#include "group/group_routes.h"
#include "oss/object_routes.h"
#include "oss/qiniu_routes.h"
#include "oss/upload_routes.h"
#include "release/release_routes.h"
#include "release/version_routes.h"
#include "res/res_routes.h"
#include "user/avatar_routes.h"
#include "user/device_routes.h"
#include "user/user_routes.h"

namespace lumivale::server {

void mountRoutes(Router& router, DomainServices& services) {
    router.mount("/api", resRoutes());
    router.mount("/api", authRoutes(services.auth));
    router.mount("/api", userRoutes(services.user));
    router.mount("/api", deviceRoutes(services.user));
    router.mount("/api", avatarRoutes(services.user));
    router.mount("/api", communityRoutes(services.community));
    router.mount("/api", friendApplyRoutes(services.contact, services.chat));
    router.mount("/api", friendRoutes(services.contact, services.chat));
    router.mount("/api", contactRoutes(services.chat));
    router.mount("/api", messageRoutes(services.chat));
    router.mount("/api", groupRoutes(services.group, services.chat));
    router.mount("/api", aiRoutes(services.ai));
    router.mount("/api", uploadRoutes(services.oss));
    router.mount("/api", versionRoutes(services.release));
    router.mount("/api", releaseManifestRoutes(services.release));
    router.mount("/api", fontRoutes(services.fonts));
    // The upload provider's protocol lives at the root, as its browser library expects.
    router.mount("", qiniuRoutes(services.oss));
    router.mount("", objectRoutes(services.oss));
    router.mount("", releasePackageRoutes(services.release));
    // Without development services the routes are not mounted at all, rather than mounted and
    // refused.
    if (services.dev)
        router.mount("/api", devRoutes(*services.dev));
}

} // namespace lumivale::server
