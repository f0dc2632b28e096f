#pragma once

#include "release/minisign_key.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace lumivale::server {

// Signs files the way `minisign -S` does by default: Ed25519 over the BLAKE2b-512 hash of the file
// ("ED"), and a global signature binding the trusted comment to it. Answers the .minisig text.
std::string signFileMinisign(const MinisignSecretKey& key, const std::filesystem::path& file,
                             std::string_view trustedComment);

} // namespace lumivale::server
