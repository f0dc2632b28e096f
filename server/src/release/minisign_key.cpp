/*
 * Reads a minisign secret key file into a key id and an Ed25519 secret key, or throws with a
 * reason. The second line is decoded from base64 and checked from the outside in: length,
 * algorithm marks, absence of a password, then the integrity of the key itself. Offsets into the
 * decoded bytes are fixed, so the length check has to come before any of them is used.
 */
#include "release/minisign_key.h"

#include "util/base64.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

namespace lumivale::server {

namespace {

// sig_alg, kdf_alg, chk_alg, kdf salt, kdf opslimit, kdf memlimit, key id, secret key, checksum
constexpr std::size_t kKeyBytes = 2 + 2 + 2 + 32 + 8 + 8 + 8 + crypto_sign_SECRETKEYBYTES + 32;
// The key id starts at byte 54 and the secret key at 62; the checksum fills the last 32 of the 158
// bytes.
constexpr std::size_t kKeyIdOffset = 2 + 2 + 2 + 32 + 8 + 8;

[[noreturn]] void refuse(const std::filesystem::path& file, std::string_view why) {
    throw std::runtime_error(fmt::format("the signing key {} is not usable: {}", file.string(), why));
}

} // namespace

MinisignSecretKey MinisignSecretKey::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string comment;
    std::string encoded;
    if (!in || !std::getline(in, comment) || !std::getline(in, encoded))
        refuse(file, "cannot read two lines");
    if (!comment.starts_with("untrusted comment:"))
        refuse(file, "not a minisign key file");
    // getline removes only the line feed, so a file saved with CRLF endings would otherwise leave
    // a carriage return in the base64 text.
    while (!encoded.empty() && (encoded.back() == '\r' || encoded.back() == ' '))
        encoded.pop_back();
    auto bytes = decodeBase64(encoded);
    if (!bytes || bytes->size() != kKeyBytes)
        refuse(file, "not a minisign secret key");
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes->data());
    if (std::memcmp(raw, "Ed", 2) != 0 || std::memcmp(raw + 4, "B2", 2) != 0)
        refuse(file, "unknown key algorithm");
    // Two zero bytes in the kdf field mean that the rest is stored in plain form.
    if (raw[2] != 0 || raw[3] != 0)
        refuse(file, "the key is password-protected; create it with `minisign -G -W`");

    MinisignSecretKey key;
    std::memcpy(key.keyId.data(), raw + kKeyIdOffset, key.keyId.size());
    std::memcpy(key.secretKey.data(), raw + kKeyIdOffset + key.keyId.size(), key.secretKey.size());
    // minisign leaves the checksum empty in unencrypted files; when present it must match. Either way
    // the secret half must yield the public half stored beside it, or the file is damaged.
    const auto* stored = raw + kKeyBytes - 32;
    const bool hasChecksum = std::any_of(stored, stored + 32, [](unsigned char b) { return b != 0; });
    // The checksum is an unkeyed 32-byte BLAKE2b over the signature algorithm, key id and secret
    // key, in that order; changing the order changes the result.
    crypto_generichash_state state;
    unsigned char checksum[32];
    crypto_generichash_init(&state, nullptr, 0, sizeof checksum);
    crypto_generichash_update(&state, raw, 2);
    crypto_generichash_update(&state, key.keyId.data(), key.keyId.size());
    crypto_generichash_update(&state, key.secretKey.data(), key.secretKey.size());
    crypto_generichash_final(&state, checksum, sizeof checksum);
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    // An Ed25519 secret key in libsodium is the 32-byte seed followed by the public key, so
    // deriving the pair again from the seed exposes a mismatched half.
    crypto_sign_seed_keypair(publicKey, secretKey, key.secretKey.data());
    const bool intact =
        (!hasChecksum || sodium_memcmp(checksum, stored, sizeof checksum) == 0) &&
        sodium_memcmp(publicKey, key.secretKey.data() + crypto_sign_SEEDBYTES, sizeof publicKey) == 0;
    // Wiping waits until `intact` is known, because `stored` points into `bytes`, and comes before
    // the throw so that a damaged key is cleared too.
    sodium_memzero(secretKey, sizeof secretKey);
    sodium_memzero(bytes->data(), bytes->size());
    if (!intact)
        refuse(file, "the key is damaged");
    return key;
}

} // namespace lumivale::server
