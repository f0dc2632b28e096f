#pragma once

#include "chat/chat_services.h"
#include "chat/message_store.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace lumivale::server {

// Stores a message with its conversation updates in one transaction and pushes it to every member after
// the commit. `prepare` runs first in the same transaction (authorisation, building the body) and may
// answer an already stored record instead, which is then returned without any push.
struct Published {
    nlohmann::json record; // as the sender sees it
    bool created = false;
};

using PrepareMessage = std::function<std::optional<StoredMessage>(Connection&, NewMessage&)>;

Published publishMessage(ChatServices& services, NewMessage message, const PrepareMessage& prepare = {});

} // namespace lumivale::server
