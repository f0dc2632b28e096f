#pragma once

#include "facilities/updaterconfig.h"

#include <QString>
#include <functional>

class HostContext;

// Where an update goes and how the program starts again afterwards.
struct UpdaterInstallTarget {
    QString executable;
    std::function<void()> relaunch;
};

// `updater|check`, `updater|download`, `updater|install` and `updater|download_and_install`.
// A check answers null or an update with its `rid`; downloads report {event:"Started", data:
// {contentLength}}, {event:"Progress", data:{chunkLength}} and {event:"Finished"} on the caller's
// `progressChannel`; install verifies the package's signature before anything is replaced.
void registerUpdaterFacility(HostContext& context, UpdaterConfig config, UpdaterInstallTarget target);
