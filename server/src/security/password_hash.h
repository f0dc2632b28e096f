#pragma once

#include <string>
#include <string_view>

namespace lumivale::server {

// An argon2id hash string (libsodium's own format, salt and limits included) fit for storage.
std::string hashPassword(std::string_view password);

// Whether `password` matches a hash made by hashPassword; a malformed hash never matches.
bool verifyPassword(std::string_view password, const std::string& hash);

} // namespace lumivale::server
