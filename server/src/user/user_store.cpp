/*
 * Reads and updates single rows of the users table and shapes them as JSON for the client. Both
 * readers return nullopt when no row has the id, and turn NULL columns into empty strings so that
 * the keys stay present. The writers run on the caller's connection and stamp updated_at from the
 * injected clock; an id without a row changes nothing and raises no error.
 */
#include "user/user_store.h"

#include "util/time_text.h"

#include <SQLiteCpp/Statement.h>
#include <fmt/format.h>

namespace lumivale::server {

namespace {

std::string textOrEmpty(const SQLite::Column& column) {
    return column.isNull() ? std::string() : column.getString();
}

std::string timeOrEmpty(const SQLite::Column& column) {
    return column.isNull() ? std::string() : timeText(column.getInt64());
}

// Column names come only from here, never from input.
std::string_view column(ProfileField field) {
    // BIRTHDAY leaves the switch for the final return, so a new enumerator without its own case
    // would write to the birthday column.
    switch (field) {
    case ProfileField::NICKNAME:
        return "nickname";
    case ProfileField::SLOGAN:
        return "slogan";
    case ProfileField::GENDER:
        return "gender";
    case ProfileField::BIRTHDAY:
        break;
    }
    return "birthday";
}

} // namespace

std::optional<nlohmann::json> UserStore::ownRecord(Connection& connection, std::int64_t userId) const {
    // Columns are read below by position, so this list and the getColumn indexes must change
    // together. password_hash is only tested for NULL: the result says whether a password is set,
    // and the hash itself is not read.
    auto query =
        connection.prepare("SELECT username, email, phone, nickname, gender, avatar, birthday, slogan,"
                           " created_at, updated_at, last_login_at, status, is_email_verified,"
                           " is_phone_verified, password_hash IS NOT NULL FROM users WHERE id = ?");
    query->bind(1, userId);
    if (!query->executeStep())
        return std::nullopt;
    // Status 1 becomes 正常 and any other number 禁用.
    return nlohmann::json{
        {"id", std::to_string(userId)},
        {"username", query->getColumn(0).getString()},
        {"email", textOrEmpty(query->getColumn(1))},
        {"phone", textOrEmpty(query->getColumn(2))},
        {"nickname", query->getColumn(3).getString()},
        {"gender", query->getColumn(4).getString()},
        {"avatar", query->getColumn(5).getString()},
        {"birthday", textOrEmpty(query->getColumn(6))},
        {"slogan", query->getColumn(7).getString()},
        {"createTime", timeText(query->getColumn(8).getInt64())},
        {"updateTime", timeText(query->getColumn(9).getInt64())},
        {"lastLoginTime", timeOrEmpty(query->getColumn(10))},
        {"status", query->getColumn(11).getInt() == 1 ? "正常" : "禁用"},
        {"isEmailVerified", query->getColumn(12).getInt()},
        {"isPhoneVerified", query->getColumn(13).getInt()},
        {"isPasswordVerified", query->getColumn(14).getInt()},
    };
}

std::optional<nlohmann::json> UserStore::publicProfile(Connection& connection, std::int64_t userId) const {
    // Username, e-mail and phone stay out of this query; a key added to the result is shown to
    // other users.
    auto query = connection.prepare(
        "SELECT nickname, avatar, slogan, gender, birthday, last_login_at FROM users WHERE id = ?");
    query->bind(1, userId);
    if (!query->executeStep())
        return std::nullopt;
    return nlohmann::json{
        {"id", std::to_string(userId)},
        {"nickname", query->getColumn(0).getString()},
        {"avatar", query->getColumn(1).getString()},
        {"slogan", query->getColumn(2).getString()},
        {"gender", query->getColumn(3).getString()},
        {"birthday", textOrEmpty(query->getColumn(4))},
        {"lastLoginTime", timeOrEmpty(query->getColumn(5))},
    };
}

void UserStore::updateProfile(SQLite::Database& connection, std::int64_t userId,
                              const std::vector<std::pair<ProfileField, std::string>>& changes) const {
    for (const auto& [field, value] : changes) {
        // A column name cannot be a bound parameter, so each field gets its own statement, with
        // the value still bound. Two changes run two updates, and only the caller's transaction
        // makes them take effect together.
        SQLite::Statement update(
            connection, fmt::format("UPDATE users SET {} = ?, updated_at = ? WHERE id = ?", column(field)));
        update.bind(1, value);
        update.bind(2, m_clock());
        update.bind(3, userId);
        update.exec();
    }
}

void UserStore::setAvatar(SQLite::Database& connection, std::int64_t userId, const std::string& key) const {
    SQLite::Statement update(connection, "UPDATE users SET avatar = ?, updated_at = ? WHERE id = ?");
    update.bind(1, key);
    update.bind(2, m_clock());
    update.bind(3, userId);
    update.exec();
}

} // namespace lumivale::server
