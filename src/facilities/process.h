#pragma once

class CommandRouter;
class SingleInstance;

// `process|exit` and `process|restart`.
void registerProcessFacility(CommandRouter& router, SingleInstance& instance);

namespace ProcessControl {
// Starts the program again with the same command line and ends this process with code 0.
// The single-instance key is released first so the new process does not hand over to this one.
void restart(SingleInstance& instance);
} // namespace ProcessControl
