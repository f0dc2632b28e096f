#pragma once

#include "storage/database.h"
#include "storage/migration.h"

#include <span>

namespace lumivale::server {

// Brings the database up to the last of `migrations`, each step in its own transaction, and records
// every step in `schema_version`. Answers how many steps it applied. Refuses a database written by a
// newer build rather than guess at a schema it does not know.
int applyMigrations(Database& database, std::span<const Migration> migrations);

} // namespace lumivale::server
