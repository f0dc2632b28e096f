/*
 * Makes session tokens from libsodium's random generator and computes the digest they are stored
 * and looked up by.
 */
#include "auth/session_token.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace lumivale::server {

std::string newSessionToken() {
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    // The encoded length includes the terminating zero: 32 bytes take 44 places, cut here to 43
    // characters.
    text.resize(text.find('\0'));
    return text;
}

// Hashes the token's text, not the bytes it encodes, so malformed input needs no decoding.
std::vector<unsigned char> hashSessionToken(std::string_view token) {
    std::vector<unsigned char> digest(crypto_hash_sha256_BYTES);
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(token.data()), token.size());
    return digest;
}

} // namespace lumivale::server
