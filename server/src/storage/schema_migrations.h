#pragma once

#include "storage/migration.h"

#include <span>

namespace lumivale::server {

// The service's schema, oldest step first. New steps are appended, never inserted or edited.
std::span<const Migration> schemaMigrations();

} // namespace lumivale::server
