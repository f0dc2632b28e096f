#include "storage/schema_migrations.h"

#include "storage/migrations/migration_sql.h"

#include <array>

namespace lumivale::server {

std::span<const Migration> schemaMigrations() {
    static const std::array<Migration, 1> migrations{{
        {1, "initial schema", migrations::kInitialSchema},
    }};
    return migrations;
}

} // namespace lumivale::server
