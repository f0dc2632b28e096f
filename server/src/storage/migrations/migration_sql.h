#pragma once

#include <string_view>

// The SQL of each schema step, one file per step.
namespace lumivale::server::migrations {

extern const std::string_view kInitialSchema;
extern const std::string_view kAccountsSchema;
extern const std::string_view kObjectStoreSchema;
extern const std::string_view kChatSchema;
extern const std::string_view kSocialSchema;

} // namespace lumivale::server::migrations
