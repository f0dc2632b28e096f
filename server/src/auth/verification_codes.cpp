#include "auth/verification_codes.h"

#include "http/api_error.h"

#include <SQLiteCpp/Statement.h>
#include <fmt/format.h>
#include <sodium.h>

#include <array>
#include <vector>

namespace lumivale::server {

namespace {

constexpr std::size_t kSaltBytes = crypto_generichash_KEYBYTES;

std::vector<unsigned char> codeHash(const std::string& code, const void* salt) {
    std::vector<unsigned char> hash(crypto_generichash_BYTES);
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(code.data()),
                       code.size(), static_cast<const unsigned char*>(salt), kSaltBytes);
    return hash;
}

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
    std::array<unsigned char, kSaltBytes> salt{};
    randombytes_buf(salt.data(), salt.size());
    const auto hash = codeHash(message.code, salt.data());
    const auto now = message.sentAt;

    m_database.transaction([&](SQLite::Database& connection) {
        SQLite::Statement last(connection, "SELECT MAX(sent_at) FROM verification_codes WHERE address = ?");
        last.bind(1, address);
        last.executeStep();
        if (!last.getColumn(0).isNull()) {
            const auto wait = last.getColumn(0).getInt64() + millis(m_policy.codeCooldown) - now;
            if (wait > 0)
                throw ApiError(ResultCode::BUSY_ERR,
                               fmt::format("验证码发送过于频繁，请{}秒后再试", (wait + 999) / 1000));
        }
        SQLite::Statement prune(connection, "DELETE FROM verification_codes WHERE expires_at < ?");
        prune.bind(1, now);
        prune.exec();
        SQLite::Statement upsert(
            connection, "INSERT OR REPLACE INTO verification_codes (address, purpose, code_hash, salt,"
                        " sent_at, expires_at, failed_attempts) VALUES (?, ?, ?, ?, ?, ?, 0)");
        upsert.bind(1, address);
        upsert.bind(2, message.purpose);
        upsert.bind(3, hash.data(), static_cast<int>(hash.size()));
        upsert.bind(4, salt.data(), static_cast<int>(salt.size()));
        upsert.bind(5, now);
        upsert.bind(6, now + millis(m_policy.codeLifetime));
        upsert.exec();
    });
    m_sender.send(message);
}

bool VerificationCodes::consume(SQLite::Database& connection, const std::string& address,
                                std::string_view purpose, const std::string& code) const {
    SQLite::Statement query(connection,
                            "SELECT code_hash, salt, expires_at, failed_attempts FROM verification_codes"
                            " WHERE address = ? AND purpose = ?");
    query.bind(1, address);
    query.bind(2, std::string(purpose));
    if (!query.executeStep())
        return false;
    const auto stored = query.getColumn(0);
    const auto salt = query.getColumn(1);
    const bool usable = query.getColumn(2).getInt64() > m_policy.clock() &&
                        query.getColumn(3).getInt() < m_policy.maxCodeAttempts &&
                        stored.getBytes() == crypto_generichash_BYTES && salt.getBytes() == kSaltBytes;
    const bool matches = usable && sodium_memcmp(codeHash(code, salt.getBlob()).data(), stored.getBlob(),
                                                 crypto_generichash_BYTES) == 0;
    query.reset();

    SQLite::Statement update(connection,
                             matches ? "DELETE FROM verification_codes WHERE address = ? AND purpose = ?"
                                     : "UPDATE verification_codes SET failed_attempts = failed_attempts + 1"
                                       " WHERE address = ? AND purpose = ?");
    update.bind(1, address);
    update.bind(2, std::string(purpose));
    update.exec();
    return matches;
}

} // namespace lumivale::server
