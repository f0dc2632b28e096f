/*
 * Reads and writes the credential columns of the `users` table, with one prepared statement per
 * call. Values are bound as parameters; only column names are formatted into the SQL, and they
 * come from the fixed set in `column`. No transaction is opened here, so a check and the write
 * that depends on it are atomic only when the caller runs both inside one transaction on the same
 * connection. The only state is the clock that stamps the rows.
 */
#include "auth/account_store.h"

#include <SQLiteCpp/Statement.h>
#include <fmt/format.h>

namespace lumivale::server {

namespace {

// Column names come only from here, never from input.
std::string_view column(AccountKey key) {
    switch (key) {
    case AccountKey::USERNAME:
        return "username";
    case AccountKey::EMAIL:
        return "email";
    case AccountKey::PHONE:
        break;
    }
    return "phone";
}

// Keeps NULL apart from an empty string: an account without a password or an address reads as an
// empty optional.
std::optional<std::string> optionalText(const SQLite::Column& value) {
    return value.isNull() ? std::nullopt : std::optional<std::string>(value.getString());
}

} // namespace

AccountKey accountKey(CodeChannel channel) {
    return channel == CodeChannel::EMAIL ? AccountKey::EMAIL : AccountKey::PHONE;
}

std::optional<Account> AccountStore::find(SQLite::Database& connection, AccountKey key,
                                          const std::string& value) const {
    // A NULL password_hash gives an account without a password, and only status 1 counts as
    // enabled.
    SQLite::Statement query(
        connection, fmt::format("SELECT id, password_hash, status FROM users WHERE {} = ?", column(key)));
    query.bind(1, value);
    if (!query.executeStep())
        return std::nullopt;
    return Account{query.getColumn(0).getInt64(), optionalText(query.getColumn(1)),
                   query.getColumn(2).getInt() == 1};
}

bool AccountStore::usedByAnother(SQLite::Database& connection, CodeChannel channel,
                                 const std::string& address, std::int64_t userId) const {
    // The user's own row is left out, so entering one's present address again is not reported as a
    // clash.
    SQLite::Statement query(
        connection, fmt::format("SELECT 1 FROM users WHERE {} = ? AND id <> ?", column(accountKey(channel))));
    query.bind(1, address);
    query.bind(2, userId);
    return query.executeStep();
}

std::optional<AccountAddresses> AccountStore::addresses(SQLite::Database& connection,
                                                        std::int64_t userId) const {
    SQLite::Statement query(connection,
                            "SELECT email, phone, is_email_verified, is_phone_verified, password_hash"
                            " FROM users WHERE id = ?");
    query.bind(1, userId);
    if (!query.executeStep())
        return std::nullopt;
    return AccountAddresses{optionalText(query.getColumn(0)), optionalText(query.getColumn(1)),
                            query.getColumn(2).getInt() == 1, query.getColumn(3).getInt() == 1,
                            optionalText(query.getColumn(4))};
}

std::int64_t AccountStore::insert(SQLite::Database& connection, const NewAccount& account) const {
    SQLite::Statement insert(connection,
                             "INSERT INTO users (username, email, phone, nickname, gender, slogan, user_type,"
                             " password_hash, is_email_verified, is_phone_verified, created_at, updated_at)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Read once, so that both timestamps of a new row are equal.
    const auto now = m_clock();
    insert.bind(1, account.username);
    // A parameter left unbound is NULL in SQLite, so a missing e-mail, phone or password is stored
    // as NULL rather than as an empty string.
    if (account.email)
        insert.bind(2, *account.email);
    if (account.phone)
        insert.bind(3, *account.phone);
    insert.bind(4, account.nickname);
    insert.bind(5, account.gender);
    insert.bind(6, account.slogan);
    insert.bind(7, static_cast<int>(account.type));
    if (account.passwordHash)
        insert.bind(8, *account.passwordHash);
    insert.bind(9, account.emailVerified ? 1 : 0);
    insert.bind(10, account.phoneVerified ? 1 : 0);
    insert.bind(11, now);
    insert.bind(12, now);
    insert.exec();
    // SQLite keeps this value per connection, so it has to be read on the connection that ran the
    // insert, before another insert there.
    return connection.getLastInsertRowid();
}

void AccountStore::markVerified(SQLite::Database& connection, std::int64_t userId,
                                CodeChannel channel) const {
    // EMAIL gives is_email_verified and PHONE is_phone_verified, so the names from `column` must
    // fit the flag columns too.
    SQLite::Statement update(connection, fmt::format("UPDATE users SET is_{}_verified = 1 WHERE id = ?",
                                                     column(accountKey(channel))));
    update.bind(1, userId);
    update.exec();
}

void AccountStore::setPassword(SQLite::Database& connection, std::int64_t userId,
                               const std::string& hash) const {
    SQLite::Statement update(connection, "UPDATE users SET password_hash = ?, updated_at = ? WHERE id = ?");
    update.bind(1, hash);
    update.bind(2, m_clock());
    update.bind(3, userId);
    update.exec();
}

void AccountStore::setAddress(SQLite::Database& connection, std::int64_t userId, CodeChannel channel,
                              const std::string& address) const {
    // Address and flag change in one statement, so a new address never appears with the flag of
    // the old one. For EMAIL the name fills in as email and is_email_verified.
    SQLite::Statement update(connection, fmt::format("UPDATE users SET {0} = ?, is_{0}_verified = 1,"
                                                     " updated_at = ? WHERE id = ?",
                                                     column(accountKey(channel))));
    update.bind(1, address);
    update.bind(2, m_clock());
    update.bind(3, userId);
    update.exec();
}

} // namespace lumivale::server
