#pragma once

#include "lib/assettable.h"

// The program's start sequence; returns the process exit code when the event loop ends.
int runHost(int argc, char** argv, const AssetTable& assets);
