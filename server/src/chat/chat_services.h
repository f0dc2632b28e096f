#pragma once

#include "auth/authenticator.h"
#include "chat/chat_store.h"
#include "chat/message_store.h"
#include "push/push_hub.h"
#include "storage/database.h"
#include "storage/group_commit.h"
#include "util/clock.h"

#include <mutex>

namespace lumivale::server {

// What the conversation, message and room routes need; owned by the server, outlives every route.
struct ChatServices {
    Database& database;
    const Authenticator& authenticator;
    PushHub& hub;
    Clock clock;
    ChatStore chats{};
    MessageStore messages{};
    // Held from a message's commit until its pushes are queued, so pushes leave in id order.
    std::mutex publishOrder{};
    // New messages, many to a commit under load.
    GroupCommit messageWrites{database, publishOrder};
};

} // namespace lumivale::server
