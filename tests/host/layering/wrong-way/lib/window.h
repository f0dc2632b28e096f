#pragma once

#include "facilities/tray.h"
#include "lib/hostcontext.h"
