#include "desktops/commands/commands.h"

#include "desktops/commands/filecommands.h"
#include "desktops/commands/windowcommands.h"
#include "lib/hostcontext.h"

#include <QCoreApplication>

void registerNativeCommands(HostContext& context, WindowFactory& factory) {
    // Ends at once with code 0 and never answers: the client has asked the user already.
    context.router().add("exit_app", CommandAccess::ApplicationOnly,
                         [](const CommandCall&, const CommandReply&) { QCoreApplication::exit(0); });
    registerFileCommands(context.router(), &context);
    registerWindowCommands(context, factory);
}
