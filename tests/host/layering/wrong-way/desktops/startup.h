#pragma once

#include "facilities/tray.h"
#include "lib/window.h"
