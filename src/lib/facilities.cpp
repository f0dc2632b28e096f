/*
 * Fills the shared command router by calling each facility's register function once, at start.
 * Facilities that work on the router alone are handed just that, while others also get the context
 * or its windows; the window facility takes the factory too. Handlers may run once dispatch is
 * called, so this belongs before any page sends commands.
 */
#include "lib/facilities.h"

#include "facilities/app.h"
#include "facilities/autostart.h"
#include "facilities/clipboard.h"
#include "facilities/credentials.h"
#include "facilities/dialog.h"
#include "facilities/download.h"
#include "facilities/event.h"
#include "facilities/fs.h"
#include "facilities/notification.h"
#include "facilities/opener.h"
#include "facilities/os.h"
#include "facilities/path.h"
#include "facilities/process.h"
#include "facilities/updater.h"
#include "facilities/websocket.h"
#include "facilities/window.h"
#include "lib/hostcontext.h"

#include <QCoreApplication>

void registerFacilities(HostContext& context, WindowFactory& factory, SingleInstance& instance) {
    // A reference, not a copy: the facilities given `router` and those given `context` fill the
    // same table.
    CommandRouter& router = context.router();
    registerWebSocketFacility(context);
    registerPathFacility(router);
    registerDialogFacility(router, context.windows());
    registerShellFacility(router);
    registerDownloadFacility(context);
    registerOpenerFacility(router);
    registerFsFacility(router, &context);
    registerAutostartFacility(router);
    registerNotificationFacility(router, &context);
    // The restart callback holds `instance` by reference, so that object must outlive it. The
    // executable's path needs an existing QCoreApplication.
    registerUpdaterFacility(context, {QCoreApplication::applicationFilePath(),
                                      [&instance] { ProcessControl::restart(instance); }});
    registerClipboardFacility(router);
    registerCredentialsFacility(router, &context);
    registerOsFacility(router);
    // The shell's own: the application's identity and its windows.
    registerAppFacility(router);
    registerEventFacility(context);
    registerWindowFacility(context, factory);
}
