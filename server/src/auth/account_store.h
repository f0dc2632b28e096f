#pragma once

#include "model/code_channel.h"
#include "model/user_type.h"
#include "util/clock.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <optional>
#include <string>

namespace lumivale::server {

// What an account is found by.
enum class AccountKey { USERNAME, EMAIL, PHONE };

AccountKey accountKey(CodeChannel channel);

struct Account {
    std::int64_t id = 0;
    std::optional<std::string> passwordHash;
    bool enabled = false;
};

// The addresses an account proves itself with, and its password.
struct AccountAddresses {
    std::optional<std::string> email;
    std::optional<std::string> phone;
    bool emailVerified = false;
    bool phoneVerified = false;
    std::optional<std::string> passwordHash;

    const std::optional<std::string>& of(CodeChannel channel) const {
        return channel == CodeChannel::EMAIL ? email : phone;
    }
    bool verified(CodeChannel channel) const {
        return of(channel) && (channel == CodeChannel::EMAIL ? emailVerified : phoneVerified);
    }
};

struct NewAccount {
    std::string username;
    std::optional<std::string> email{};
    std::optional<std::string> phone{};
    std::string nickname;
    std::string gender;
    std::string slogan{};
    UserType type = UserType::CUSTOMER;
    std::optional<std::string> passwordHash{};
    bool emailVerified = false;
    bool phoneVerified = false;
};

// The credentials of the `users` rows: names, addresses, password hashes. Every call runs on a
// connection the caller holds (inside its transaction).
class AccountStore {
public:
    explicit AccountStore(Clock clock)
        : m_clock(std::move(clock)) {}

    std::optional<Account> find(SQLite::Database& connection, AccountKey key, const std::string& value) const;
    bool taken(SQLite::Database& connection, AccountKey key, const std::string& value) const {
        return find(connection, key, value).has_value();
    }
    // Whether another account than `userId` uses the address.
    bool usedByAnother(SQLite::Database& connection, CodeChannel channel, const std::string& address,
                       std::int64_t userId) const;
    // Nothing when the account is gone.
    std::optional<AccountAddresses> addresses(SQLite::Database& connection, std::int64_t userId) const;

    // Answers the new account's id.
    std::int64_t insert(SQLite::Database& connection, const NewAccount& account) const;
    void markVerified(SQLite::Database& connection, std::int64_t userId, CodeChannel channel) const;
    void setPassword(SQLite::Database& connection, std::int64_t userId, const std::string& hash) const;
    // The new address, verified.
    void setAddress(SQLite::Database& connection, std::int64_t userId, CodeChannel channel,
                    const std::string& address) const;

private:
    Clock m_clock;
};

} // namespace lumivale::server
