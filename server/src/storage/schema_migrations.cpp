/*
 * Builds the ordered step list on the first call and returns a view that stays valid until the
 * program ends. A new step needs the next version number and a larger array size.
 */
#include "storage/schema_migrations.h"

#include "storage/migrations/migration_sql.h"

#include <array>

namespace lumivale::server {

std::span<const Migration> schemaMigrations() {
    static const std::array<Migration, 5> migrations{{
        {1, "initial schema", migrations::kInitialSchema},
        {2, "accounts, sessions and codes", migrations::kAccountsSchema},
        {3, "object store and version log", migrations::kObjectStoreSchema},
        {4, "chat conversations, message state and reactions", migrations::kChatSchema},
        {5, "friend applications", migrations::kSocialSchema},
    }};
    return migrations;
}

} // namespace lumivale::server
