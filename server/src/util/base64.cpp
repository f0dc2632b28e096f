/*
 * Wraps libsodium's Base64 functions for std::string, with the variant choosing alphabet and
 * padding. Decoding is strict: a foreign character or wrong padding gives nullopt, while empty
 * text gives an empty string.
 */
#include "util/base64.h"

#include <sodium.h>

namespace lumivale::server {

namespace {

std::string encode(std::string_view bytes, int variant) {
    // The length counts the closing NUL: one byte needs 4 characters plus 1, so the string starts
    // at 5 and is cut to 4.
    std::string text(sodium_base64_encoded_len(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), variant);
    text.resize(text.size() - 1); // the terminating NUL
    return text;
}

std::optional<std::string> decode(std::string_view text, int variant) {
    std::string bytes(text.size(), '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    // Given `end`, libsodium can report success after stopping early, so the comparison is what
    // rejects trailing characters.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                          text.size(), nullptr, &length, &end, variant) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

} // namespace

std::string encodeBase64(std::string_view bytes) {
    return encode(bytes, sodium_base64_VARIANT_ORIGINAL);
}

std::string encodeUrlSafeBase64(std::string_view bytes) {
    return encode(bytes, sodium_base64_VARIANT_URLSAFE);
}

std::optional<std::string> decodeBase64(std::string_view text) {
    return decode(text, sodium_base64_VARIANT_ORIGINAL);
}

std::optional<std::string> decodeUrlSafeBase64(std::string_view text) {
    // "YQ==" is decoded here; "YQ" fails for lack of padding and goes to the second variant.
    if (auto bytes = decode(text, sodium_base64_VARIANT_URLSAFE))
        return bytes;
    return decode(text, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
}

} // namespace lumivale::server
