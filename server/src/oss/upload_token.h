#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace lumivale::server {

// What an upload token allows: one object key, a size limit, until a deadline, for one user.
struct UploadPolicy {
    std::string bucket;
    std::string key;
    std::uint64_t maxBytes = 0;
    std::int64_t deadline = 0; // seconds since the epoch
    std::int64_t ownerId = 0;
    std::string mimeLimit; // the types the upload may have; empty allows any
};

enum class UploadTokenError { Malformed, BadSignature, Expired };

// Tokens in the object-storage provider's shape, "<access key>:<signature>:<policy>" with the policy
// as URL-safe base64 JSON, so the browser upload library can read the bucket from it. The signature is
// HMAC-SHA-256 of the encoded policy under the service secret.
class UploadTokenSigner {
public:
    static constexpr std::string_view kAccessKey = "lumivale";
    static constexpr std::string_view kBucket = "lumivale";

    explicit UploadTokenSigner(std::string secret)
        : m_secret(std::move(secret)) {}

    std::string issue(const UploadPolicy& policy) const;
    std::variant<UploadPolicy, UploadTokenError> verify(std::string_view token,
                                                        std::int64_t nowSeconds) const;

private:
    std::string sign(std::string_view encodedPolicy) const;

    std::string m_secret;
};

} // namespace lumivale::server
