#pragma once

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivale::server {

// One code per address and purpose, kept as a salted hash. Every call runs on a connection the caller
// holds (inside its transaction).
class VerificationCodeStore {
public:
    struct Stored {
        std::vector<unsigned char> hash;
        std::vector<unsigned char> salt;
        std::int64_t expiresAt = 0;
        int failedAttempts = 0;
    };

    // When the address was last sent any code, if ever.
    std::optional<std::int64_t> lastSentAt(SQLite::Database& connection, const std::string& address) const;
    void pruneExpired(SQLite::Database& connection, std::int64_t now) const;
    // Replaces the address's code for the purpose, with no failed attempts.
    void put(SQLite::Database& connection, const std::string& address, std::string_view purpose,
             const std::vector<unsigned char>& hash, const std::vector<unsigned char>& salt,
             std::int64_t sentAt, std::int64_t expiresAt) const;
    std::optional<Stored> find(SQLite::Database& connection, const std::string& address,
                               std::string_view purpose) const;
    void remove(SQLite::Database& connection, const std::string& address, std::string_view purpose) const;
    void countFailure(SQLite::Database& connection, const std::string& address,
                      std::string_view purpose) const;
};

} // namespace lumivale::server
