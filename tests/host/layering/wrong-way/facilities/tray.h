#pragma once

#include "desktops/setup/startup.h"
