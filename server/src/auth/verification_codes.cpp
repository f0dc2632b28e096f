/*
 * Issues numeric codes and checks them against their salted hashes. Issuing enforces the cooldown
 * and stores the hash in one transaction, then hands the plain code to the sender. Checking runs
 * in the caller's transaction and either deletes the code or raises its failure count.
 */
#include "auth/verification_codes.h"

#include "http/api_error.h"

#include <fmt/format.h>
#include <sodium.h>

#include <vector>

namespace lumivale::server {

namespace {

// The salt is passed as the key of crypto_generichash, hence the key's length.
constexpr std::size_t kSaltBytes = crypto_generichash_KEYBYTES;

std::vector<unsigned char> codeHash(const std::string& code, const unsigned char* salt) {
    std::vector<unsigned char> hash(crypto_generichash_BYTES);
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(code.data()),
                       code.size(), salt, kSaltBytes);
    return hash;
}

// Draws evenly from 0 to 999,999 and pads with zeros: 42 becomes "000042".
std::string newCode() {
    return fmt::format("{:06}", randombytes_uniform(1'000'000));
}

std::int64_t millis(std::chrono::seconds duration) {
    return std::chrono::milliseconds(duration).count();
}

} // namespace

void VerificationCodes::issue(const std::string& address, CodeChannel channel, std::string_view purpose) {
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
    CodeMessage message{address, channel, std::string(purpose), newCode(), m_policy.clock()};
    std::vector<unsigned char> salt(kSaltBytes);
    randombytes_buf(salt.data(), salt.size());
    const auto hash = codeHash(message.code, salt.data());
    const auto now = message.sentAt;

    m_database.transaction([&](SQLite::Database& connection) {
        if (const auto last = m_store.lastSentAt(connection, address)) {
            // With a cooldown of 60 seconds and a code sent 12.5 seconds ago, wait is 47,500 and
            // the message rounds it up to 48 seconds. The throw comes before put, so the earlier
            // code stays in force.
            const auto wait = *last + millis(m_policy.codeCooldown) - now;
            if (wait > 0)
                throw ApiError(ResultCode::BUSY_ERR,
                               fmt::format("验证码发送过于频繁，请{}秒后再试", (wait + 999) / 1000));
        }
        m_store.pruneExpired(connection, now);
        m_store.put(connection, address, purpose, hash, salt, now, now + millis(m_policy.codeLifetime));
    });
    // Runs after the transaction call. If sending throws, the stored code remains and its cooldown
    // counts.
    m_sender.send(message);
}

bool VerificationCodes::consume(SQLite::Database& connection, const std::string& address,
                                std::string_view purpose, const std::string& code) const {
    const auto stored = m_store.find(connection, address, purpose);
    if (!stored)
        return false;
    // The size checks matter because codeHash and sodium_memcmp read fixed lengths from these
    // vectors.
    const bool usable = stored->expiresAt > m_policy.clock() &&
                        stored->failedAttempts < m_policy.maxCodeAttempts &&
                        stored->hash.size() == crypto_generichash_BYTES && stored->salt.size() == kSaltBytes;
    const bool matches = usable && sodium_memcmp(codeHash(code, stored->salt.data()).data(),
                                                 stored->hash.data(), crypto_generichash_BYTES) == 0;
    if (matches)
        m_store.remove(connection, address, purpose);
    else
        m_store.countFailure(connection, address, purpose);
    return matches;
}

} // namespace lumivale::server
