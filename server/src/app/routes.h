#pragma once

#include "ai/ai_services.h"
#include "auth/auth_services.h"
#include "chat/chat_services.h"
#include "community/community_services.h"
#include "contact/contact_services.h"
#include "dev/dev_services.h"
#include "font/font_directory.h"
#include "group/group_services.h"
#include "http/router.h"
#include "oss/oss_services.h"
#include "release/release_services.h"
#include "user/user_services.h"

#include <optional>

namespace lumivale::server {

// The services of every domain, built by the server; each domain's routes see only their own.
struct DomainServices {
    AuthServices auth;
    UserServices user;
    CommunityServices community;
    ContactServices contact;
    ChatServices chat;
    GroupServices group;
    AiServices ai;
    OssServices& oss;
    ReleaseServices release;
    const FontDirectory& fonts;
    std::optional<DevServices> dev; // only with --dev
};

// Mounts every domain's route table: the API below /api, uploads, objects and packages at the root.
void mountRoutes(Router& router, DomainServices& services);

} // namespace lumivale::server
