/*
 * Lets pages send events as commands, to all through emitEvent or to one target through
 * emitEventTo. Success means only that the event was handed to the context, not that anyone
 * listened.
 */
#include "facilities/event.h"

#include "lib/commandargs.h"
#include "lib/hostcontext.h"
#include "lib/jsontext.h"

void registerEventFacility(HostContext& context) {
    context.router().addSync("event|emit", CommandAccess::Facility, [&context](const CommandCall& call) {
        CommandArgs args(call);
        const QString event = args.string("event");
        if (!args.ok())
            return args.failure();
        // The payload is optional: a missing one is undefined, which JSON cannot express, so null
        // is sent and listeners cannot tell it from an explicit null.
        context.emitEvent(
            event,
            toJsonText(call.args.value("payload").isUndefined() ? QJsonValue() : call.args.value("payload")));
        return CommandResult::success();
    });
    context.router().addSync("event|emit_to", CommandAccess::Facility, [&context](const CommandCall& call) {
        CommandArgs args(call);
        const QString target = args.string("target");
        const QString event = args.string("event");
        if (!args.ok())
            return args.failure();
        context.emitEventTo(
            target, event,
            toJsonText(call.args.value("payload").isUndefined() ? QJsonValue() : call.args.value("payload")));
        return CommandResult::success();
    });
}
