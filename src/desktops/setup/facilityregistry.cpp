/*
 * Connects the platform facilities to the command router, handing each one what it works with: the
 * router alone, the whole context, or the window factory as well. The start sequence calls it
 * once, after the single instance listens and before the host's own commands are added.
 */
#include "desktops/setup/facilityregistry.h"

#include "desktops/setup/singleinstance.h"
#include "facilities/app.h"
#include "facilities/autostart.h"
#include "facilities/clipboard.h"
#include "facilities/credentials.h"
#include "facilities/deeplink.h"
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
#include "facilities/updaterconfig.h"
#include "facilities/websocket.h"
#include "facilities/window.h"
#include "lib/hostcontext.h"
#ifdef LUMIVALE_TEST_HOOKS
#include "lib/filedrophook.h"
#endif

#include <QCoreApplication>

void registerFacilities(HostContext& context, WindowFactory& factory, SingleInstance& instance,
                        DeepLinkFacility& deepLinks) {
    CommandRouter& router = context.router();
    // Holds the instance by reference, so the instance must outlive the facilities that keep a
    // copy. A restart uses it to free the single-instance key; otherwise the relaunched process
    // could find the key still held, hand over its arguments and end.
    const auto releaseInstance = [&instance] { instance.release(); };
    deepLinks.registerCommands();
    registerWebSocketFacility(context);
    registerProcessFacility(router, releaseInstance);
    registerPathFacility(router);
    registerDialogFacility(router, context.windows());
    registerShellFacility(router);
    registerDownloadFacility(context);
    registerOpenerFacility(router);
    registerFsFacility(router, &context);
    registerAutostartFacility(router);
    registerNotificationFacility(router, &context);
    // The updater gets the path of the running executable and a restart callback that passes on
    // the same key release as the process facility has.
    registerUpdaterFacility(context, UpdaterConfig::fromBuild(),
                            {QCoreApplication::applicationFilePath(),
                             [releaseInstance] { ProcessControl::restart(releaseInstance); }});
    registerClipboardFacility(router);
    registerCredentialsFacility(router, &context);
    registerOsFacility(router);
    // The shell's own: the application's identity and its windows.
    registerAppFacility(router);
    registerEventFacility(context);
    registerWindowFacility(context, factory);
#ifdef LUMIVALE_TEST_HOOKS
    // Exists only in builds with test hooks; the include above carries the same guard.
    registerFileDropHook(context);
#endif
}
