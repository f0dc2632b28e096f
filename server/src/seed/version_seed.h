#pragma once

#include "storage/database.h"

namespace lumivale::server {

// A few past versions with notices for the demo world, added once with it.
bool seedVersionLog(Database& database);

} // namespace lumivale::server
