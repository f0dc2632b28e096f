/*
 * Turns passwords into self-describing argon2id strings and checks them through libsodium, both
 * paths first passing one shared initialisation check.
 */
#include "security/password_hash.h"

#include <sodium.h>

#include <stdexcept>

namespace lumivale::server {

namespace {

void requireSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

std::string hashPassword(std::string_view password) {
    requireSodium();

    char hash[crypto_pwhash_STRBYTES];
    // The salt is drawn inside this call, so equal passwords still give different strings.
    if (crypto_pwhash_str_alg(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return hash;
}

bool verifyPassword(std::string_view password, const std::string& hash) {
    requireSodium();
    // The salt and limits are read from the string itself.
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

} // namespace lumivale::server
