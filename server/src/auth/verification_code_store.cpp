/*
 * Stores verification codes as rows of hash, salt, times and a failure count, looked up by address
 * and purpose. It applies no policy of its own: find also answers expired or exhausted codes, and
 * the caller decides whether one may still be used. Deleting a row also forgets when that code was
 * sent, which lastSentAt depends on.
 */
#include "auth/verification_code_store.h"

#include <SQLiteCpp/Statement.h>

namespace lumivale::server {

namespace {

// Copies the blob, because SQLite's pointer holds only until the statement is stepped, reset or
// destroyed.
std::vector<unsigned char> bytes(const SQLite::Column& column) {
    const auto* data = static_cast<const unsigned char*>(column.getBlob());
    return {data, data + column.getBytes()};
}

// Fills placeholders 1 and 2, so each statement using it must name address and purpose first, in
// that order.
void bindAddress(SQLite::Statement& statement, const std::string& address, std::string_view purpose) {
    statement.bind(1, address);
    statement.bind(2, std::string(purpose));
}

} // namespace

// Looks across all purposes, so a login code also counts when a bind code is asked for. MAX over
// no rows still yields one row, holding NULL, hence the null check.
std::optional<std::int64_t> VerificationCodeStore::lastSentAt(SQLite::Database& connection,
                                                              const std::string& address) const {
    SQLite::Statement last(connection, "SELECT MAX(sent_at) FROM verification_codes WHERE address = ?");
    last.bind(1, address);
    last.executeStep();
    if (last.getColumn(0).isNull())
        return std::nullopt;
    return last.getColumn(0).getInt64();
}

// Covers all addresses. Pruned rows no longer count in lastSentAt, so a cooldown holds in full
// only while codes live at least as long as it lasts.
void VerificationCodeStore::pruneExpired(SQLite::Database& connection, std::int64_t now) const {
    SQLite::Statement prune(connection, "DELETE FROM verification_codes WHERE expires_at < ?");
    prune.bind(1, now);
    prune.exec();
}

void VerificationCodeStore::put(SQLite::Database& connection, const std::string& address,
                                std::string_view purpose, const std::vector<unsigned char>& hash,
                                const std::vector<unsigned char>& salt, std::int64_t sentAt,
                                std::int64_t expiresAt) const {
    // OR REPLACE depends on a unique key over address and purpose. It drops the old row entirely,
    // and the literal 0 starts the failure count afresh.
    SQLite::Statement upsert(connection,
                             "INSERT OR REPLACE INTO verification_codes (address, purpose, code_hash, salt,"
                             " sent_at, expires_at, failed_attempts) VALUES (?, ?, ?, ?, ?, ?, 0)");
    bindAddress(upsert, address, purpose);
    upsert.bind(3, hash.data(), static_cast<int>(hash.size()));
    upsert.bind(4, salt.data(), static_cast<int>(salt.size()));
    upsert.bind(5, sentAt);
    upsert.bind(6, expiresAt);
    upsert.exec();
}

std::optional<VerificationCodeStore::Stored> VerificationCodeStore::find(SQLite::Database& connection,
                                                                         const std::string& address,
                                                                         std::string_view purpose) const {
    SQLite::Statement query(connection,
                            "SELECT code_hash, salt, expires_at, failed_attempts FROM verification_codes"
                            " WHERE address = ? AND purpose = ?");
    bindAddress(query, address, purpose);
    if (!query.executeStep())
        return std::nullopt;
    return Stored{bytes(query.getColumn(0)), bytes(query.getColumn(1)), query.getColumn(2).getInt64(),
                  query.getColumn(3).getInt()};
}

void VerificationCodeStore::remove(SQLite::Database& connection, const std::string& address,
                                   std::string_view purpose) const {
    SQLite::Statement erase(connection, "DELETE FROM verification_codes WHERE address = ? AND purpose = ?");
    bindAddress(erase, address, purpose);
    erase.exec();
}

void VerificationCodeStore::countFailure(SQLite::Database& connection, const std::string& address,
                                         std::string_view purpose) const {
    // The addition happens in SQL, so no count read earlier can be written back stale. Without a
    // matching row nothing changes.
    SQLite::Statement update(connection, "UPDATE verification_codes SET failed_attempts = failed_attempts + 1"
                                         " WHERE address = ? AND purpose = ?");
    bindAddress(update, address, purpose);
    update.exec();
}

} // namespace lumivale::server
