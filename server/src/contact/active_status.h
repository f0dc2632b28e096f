#pragma once

#include "push/push_hub.h"

#include <nlohmann/json.hpp>

namespace lumivale::server {

// Gives every record with a `userId` its `activeStatus`: online while the user has a push connection.
void markActive(nlohmann::json& records, const PushHub& hub);

} // namespace lumivale::server
