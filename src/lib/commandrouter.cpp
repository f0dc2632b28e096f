/*
 * Routes named commands from web pages to the host's handlers. Parts of the host register handlers
 * first; dispatch then looks up the name, weighs the page's origin against the route's access and
 * passes the reply callback on, or answers a refusal itself.
 */
#include "lib/commandrouter.h"

#include "lib/jsontext.h"

QString CommandResult::toJsonText() const {
    if (!ok)
        return ::toJsonText(error);
    return jsonText.isEmpty() ? ::toJsonText(value) : jsonText;
}

void CommandRouter::add(const QString& name, CommandAccess access, CommandHandler handler) {
    // A name added twice keeps only the later handler and access level, since QHash::insert
    // replaces.
    m_routes.insert(name, Route{access, std::move(handler)});
}

void CommandRouter::addSync(const QString& name, CommandAccess access,
                            std::function<CommandResult(const CommandCall&)> handler) {
    add(name, access, [handler = std::move(handler)](const CommandCall& call, const CommandReply& reply) {
        reply(handler(call));
    });
}

void CommandRouter::dispatch(const CommandCall& call, const CommandReply& reply) const {
    const auto it = m_routes.constFind(call.command);
    if (it == m_routes.constEnd()) {
        reply(CommandResult::failure(QStringLiteral("unknown command: %1").arg(call.command)));
        return;
    }
    // The application's pages pass at either access level, trusted remote pages only for Facility,
    // and OriginKind::Other fails both tests.
    const bool allowed = call.origin == OriginKind::Application ||
                         (call.origin == OriginKind::TrustedRemote && it->access == CommandAccess::Facility);
    if (!allowed) {
        reply(CommandResult::failure(QStringLiteral("%1 not allowed for this page").arg(call.command)));
        return;
    }
    it->handler(call, reply);
}
