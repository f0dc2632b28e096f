#include "lib/facilities.h"

#include "facilities/app.h"
#include "facilities/os.h"
#include "lib/hostcontext.h"

void registerFacilities(HostContext& context) {
    CommandRouter& router = context.router();
    registerAppFacility(router);
    registerOsFacility(router);
}
