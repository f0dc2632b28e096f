/*
 * Policies are turned into signed text and back without storing anything: issue encodes the policy
 * as JSON in base64 and signs it, and verify recomputes that signature before it decodes a single
 * field. Both sides share sign and the secret, so a changed secret voids the tokens already
 * issued.
 */
#include "oss/upload_token.h"

#include "http/json_object.h"
#include "util/base64.h"

#include <nlohmann/json.hpp>
#include <sodium.h>

#include <fmt/format.h>

namespace lumivale::server {

std::string UploadTokenSigner::sign(std::string_view encodedPolicy) const {
    crypto_auth_hmacsha256_state state;
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    // The init, update and final calls take a key of any length, while the one-shot function
    // expects a fixed size.
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(m_secret.data()),
                                m_secret.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(encodedPolicy.data()),
                                  encodedPolicy.size());
    crypto_auth_hmacsha256_final(&state, mac);
    return encodeUrlSafeBase64({reinterpret_cast<const char*>(mac), sizeof mac});
}

std::string UploadTokenSigner::issue(const UploadPolicy& policy) const {
    const nlohmann::json json = {
        {"scope", fmt::format("{}:{}", policy.bucket, policy.key)},
        {"deadline", policy.deadline},
        {"fsizeLimit", policy.maxBytes},
        {"endUser", std::to_string(policy.ownerId)},
        {"mimeLimit", policy.mimeLimit},
    };
    // The signature covers the encoded text, not the JSON, so verify can check the received
    // characters without having to reproduce the same serialization.
    const auto encodedPolicy = encodeUrlSafeBase64(json.dump());
    return fmt::format("{}:{}:{}", kAccessKey, sign(encodedPolicy), encodedPolicy);
}

std::variant<UploadPolicy, UploadTokenError> UploadTokenSigner::verify(std::string_view token,
                                                                       std::int64_t nowSeconds) const {
    // The first and last colons mark the three fields. With an 8-character access key and a
    // 3-character signature they sit at 8 and 12, so the signature is the 3 characters from 9 and
    // the policy starts at 13. Equal positions mean there is only one colon.
    const auto first = token.find(':');
    const auto last = token.rfind(':');
    if (first == std::string_view::npos || first == last || token.substr(0, first) != kAccessKey)
        return UploadTokenError::Malformed;
    const auto signature = token.substr(first + 1, last - first - 1);
    const auto encodedPolicy = token.substr(last + 1);
    const auto expected = sign(encodedPolicy);
    // The sizes are compared first because sodium_memcmp reads the same number of bytes from both
    // sides. It takes constant time, so the timing does not tell how much of a signature matched.
    if (signature.size() != expected.size() ||
        sodium_memcmp(signature.data(), expected.data(), expected.size()) != 0)
        return UploadTokenError::BadSignature;

    // Signed by us, so the policy is well formed unless the secret leaked; check it all the same.
    const auto decoded = decodeUrlSafeBase64(encodedPolicy);
    // A failed parse becomes JSON null, which the is_object test below turns into Malformed.
    const auto json = JsonObject::parseValue(decoded.value_or("")).value_or(nullptr);
    // Each contains comes before its lookup because reading a missing key of a const JSON object
    // is undefined. The size limit must be unsigned, as a negative number would convert to a huge
    // limit.
    if (!json.is_object() || !json.contains("scope") || !json["scope"].is_string() ||
        !json.contains("deadline") || !json["deadline"].is_number_integer() || !json.contains("fsizeLimit") ||
        !json["fsizeLimit"].is_number_unsigned() || !json.contains("endUser") || !json["endUser"].is_string())
        return UploadTokenError::Malformed;
    const auto scope = json["scope"].get<std::string>();
    // Splits at the first colon, so the key may contain more: "b:x:y" gives bucket "b" and key
    // "x:y".
    const auto colon = scope.find(':');
    if (colon == std::string::npos)
        return UploadTokenError::Malformed;

    UploadPolicy policy;
    policy.bucket = scope.substr(0, colon);
    policy.key = scope.substr(colon + 1);
    policy.deadline = json["deadline"].get<std::int64_t>();
    policy.maxBytes = json["fsizeLimit"].get<std::uint64_t>();
    if (json.contains("mimeLimit") && json["mimeLimit"].is_string())
        policy.mimeLimit = json["mimeLimit"].get<std::string>();
    try {
        policy.ownerId = std::stoll(json["endUser"].get<std::string>());
    } catch (const std::exception&) {
        return UploadTokenError::Malformed;
    }
    // Checked last, so Expired is reported only for a correctly signed, well-formed token. A
    // deadline of 1000 passes at 999 and fails at 1000.
    if (policy.deadline <= nowSeconds)
        return UploadTokenError::Expired;
    return policy;
}

} // namespace lumivale::server
