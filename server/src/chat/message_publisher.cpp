/*
 * Stores a new message and pushes it to the room's members, or hands back a record that prepare
 * found already stored. The first callback does the database work and fills the shared locals; the
 * second reads them to push.
 */
#include "chat/message_publisher.h"

#include "push/push_type.h"

namespace lumivale::server {

Published publishMessage(ChatServices& services, NewMessage message, const PrepareMessage& prepare) {
    std::vector<std::int64_t> members;
    Published published;
    const auto change = [&](Connection& connection) {
        if (prepare) {
            if (auto existing = prepare(connection, message)) {
                published.record = messageRecord(*existing, message.fromUid,
                                                 services.messages.reactions(connection, existing->id));
                return;
            }
        }
        // Stamped after prepare, so refused or repeated messages get no time.
        message.sendTime = services.clock();
        const auto id = services.messages.insert(connection, message);
        services.chats.noteMessage(connection, message.roomId, message.fromUid, id, message.sendTime);
        published.record = messageRecord(*services.messages.find(connection, id), message.fromUid);
        published.created = true;
        members = services.chats.memberIds(connection, message.roomId);
    };
    // Both callbacks use this function's locals by reference, so run must finish them before it
    // returns.
    services.messageWrites.run(change, [&] {
        if (published.created)
            services.hub.sendToUsers(members, PushType::MESSAGE, published.record);
    });
    return published;
}

} // namespace lumivale::server
