#pragma once

#include "ai/robot_store.h"
#include "auth/authenticator.h"
#include "chat/chat_store.h"
#include "storage/database.h"

namespace lumivale::server {

// What the AI routes need; owned by the server, outlives every route.
struct AiServices {
    Database& database;
    const Authenticator& authenticator;
    ChatStore chats{};
    RobotStore robots{};
};

} // namespace lumivale::server
