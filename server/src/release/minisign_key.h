#pragma once

#include <sodium.h>

#include <array>
#include <filesystem>

namespace lumivale::server {

// An Ed25519 secret key as minisign keeps it. Only unencrypted key files (`minisign -G -W`) are read:
// the service signs without anyone at hand to type a password.
struct MinisignSecretKey {
    std::array<unsigned char, 8> keyId{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey{};

    // Throws with a reason (never the key's content) when the file is not such a key.
    static MinisignSecretKey load(const std::filesystem::path& file);
};

} // namespace lumivale::server
