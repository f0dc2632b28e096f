#pragma once

#include "chat/chat_services.h"
#include "mail/dev_outbox.h"
#include "push/push_hub.h"

namespace lumivale::server {

// What the development-only routes need; exists only with --dev.
struct DevServices {
    const DevOutbox& outbox;
    PushHub& hub;
    ChatServices& chat;
};

} // namespace lumivale::server
