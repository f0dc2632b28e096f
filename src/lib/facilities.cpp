#include "lib/facilities.h"

#include "facilities/app.h"
#include "facilities/event.h"
#include "facilities/os.h"
#include "facilities/window.h"
#include "lib/hostcontext.h"

void registerFacilities(HostContext& context, WindowFactory& factory) {
    CommandRouter& router = context.router();
    registerOsFacility(router);
    // The shell's own: the application's identity and its windows.
    registerAppFacility(router);
    registerEventFacility(context);
    registerWindowFacility(context, factory);
}
