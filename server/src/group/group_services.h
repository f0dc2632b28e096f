#pragma once

#include "auth/authenticator.h"
#include "chat/chat_store.h"
#include "contact/friend_store.h"
#include "group/group_store.h"
#include "group/member_store.h"
#include "storage/database.h"

namespace lumivale::server {

// What the group routes need; owned by the server, outlives every route.
struct GroupServices {
    Database& database;
    const Authenticator& authenticator;
    ChatStore chats{};
    GroupStore groups{};
    MemberStore members{};
    FriendStore friends{};
};

} // namespace lumivale::server
