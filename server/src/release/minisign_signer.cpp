/*
 * Produces the text of a minisign signature for one file. The file is hashed in chunks, the
 * 64-byte digest is signed, and a second signature covers the first one together with the trusted
 * comment. Both signatures use the same secret key, and the second can't be made until the first
 * exists.
 */
#include "release/minisign_signer.h"

#include "util/base64.h"

#include <fmt/format.h>

#include <array>
#include <fstream>
#include <stdexcept>

namespace lumivale::server {

namespace {

std::array<unsigned char, crypto_generichash_BYTES_MAX> hashFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(fmt::format("cannot read {}", file.string()));
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    std::array<char, 64 * 1024> buffer;
    // The last read usually comes up short and ends the loop, yet its bytes still count, so gcount
    // rather than the buffer size is hashed. A file of 100000 bytes gives reads of 65536 and
    // 34464; an empty file gives one read of 0.
    while (in) {
        in.read(buffer.data(), buffer.size());
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(buffer.data()),
                                  static_cast<unsigned long long>(in.gcount()));
    }
    std::array<unsigned char, crypto_generichash_BYTES_MAX> digest;
    crypto_generichash_final(&state, digest.data(), digest.size());
    return digest;
}

} // namespace

std::string signFileMinisign(const MinisignSecretKey& key, const std::filesystem::path& file,
                             std::string_view trustedComment) {
    // The result is line-based, so a break inside the comment would shift the global signature off
    // its line. Checking first also avoids hashing a large file for nothing.
    if (trustedComment.find('\n') != std::string_view::npos ||
        trustedComment.find('\r') != std::string_view::npos)
        throw std::invalid_argument("a trusted comment is one line");
    const auto digest = hashFile(file);

    // "ED", key id, signature of the hash.
    std::string blob = "ED";
    // The blob is 2 + 8 + 64 = 74 bytes before base64; the key id tells a verifier which public
    // key to use.
    blob.append(reinterpret_cast<const char*>(key.keyId.data()), key.keyId.size());
    std::array<unsigned char, crypto_sign_BYTES> signature;
    crypto_sign_detached(signature.data(), nullptr, digest.data(), digest.size(), key.secretKey.data());
    blob.append(reinterpret_cast<const char*>(signature.data()), signature.size());

    // The raw signature bytes are signed here, not their base64 form and not the "ED" and key id
    // prefix.
    std::string signedComment(reinterpret_cast<const char*>(signature.data()), signature.size());
    signedComment.append(trustedComment);
    std::array<unsigned char, crypto_sign_BYTES> global;
    crypto_sign_detached(global.data(), nullptr, reinterpret_cast<const unsigned char*>(signedComment.data()),
                         signedComment.size(), key.secretKey.data());

    return fmt::format(
        "untrusted comment: signature from lumivale-server secret key\n{}\ntrusted comment: {}\n{}\n",
        encodeBase64(blob), trustedComment,
        encodeBase64({reinterpret_cast<const char*>(global.data()), global.size()}));
}

} // namespace lumivale::server
