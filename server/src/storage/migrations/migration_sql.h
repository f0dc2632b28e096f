#pragma once

#include <string_view>

// The SQL of each schema step, one file per step.
namespace lumivale::server::migrations {

extern const std::string_view kInitialSchema;

} // namespace lumivale::server::migrations
