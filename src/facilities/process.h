#pragma once

#include <functional>

class CommandRouter;

// `process|exit` and `process|restart`.
void registerProcessFacility(CommandRouter& router, std::function<void()> releaseInstance);

namespace ProcessControl {
// Starts the program again with the same command line and ends this process with code 0.
// `releaseInstance` gives the single-instance key up first, so the new process does not hand over to
// this one.
void restart(const std::function<void()>& releaseInstance);
} // namespace ProcessControl
