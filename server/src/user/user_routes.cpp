#include "user/user_routes.h"

#include "auth/account_rules.h"
#include "http/api_error.h"
#include "http/envelope.h"
#include "security/password_hash.h"
#include "user/profile_rules.h"
#include "user/user_record.h"

#include <SQLiteCpp/Statement.h>

#include <optional>
#include <vector>

namespace lumivale::server {

namespace {

constexpr std::string_view kWrongCode = "验证码错误或已过期";

struct Addresses {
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

std::string_view addressName(CodeChannel channel) {
    return channel == CodeChannel::EMAIL ? "邮箱" : "手机号";
}

std::string_view addressColumn(CodeChannel channel) {
    return channel == CodeChannel::EMAIL ? "email" : "phone";
}

Addresses addressesOf(SQLite::Database& connection, std::int64_t userId) {
    SQLite::Statement query(connection,
                            "SELECT email, phone, is_email_verified, is_phone_verified, password_hash"
                            " FROM users WHERE id = ?");
    query.bind(1, userId);
    if (!query.executeStep())
        throw ApiError(ResultCode::TOKEN_ERR, std::string(resultMessage(ResultCode::TOKEN_ERR)));
    const auto optionalText = [&](int column) {
        return query.getColumn(column).isNull()
                   ? std::nullopt
                   : std::optional<std::string>(query.getColumn(column).getString());
    };
    return {optionalText(0), optionalText(1), query.getColumn(2).getInt() == 1,
            query.getColumn(3).getInt() == 1, optionalText(4)};
}

bool usedByAnother(SQLite::Database& connection, CodeChannel channel, const std::string& address,
                   std::int64_t userId) {
    SQLite::Statement query(
        connection, fmt::format("SELECT 1 FROM users WHERE {} = ? AND id <> ?", addressColumn(channel)));
    query.bind(1, address);
    query.bind(2, userId);
    return query.executeStep();
}

// A new password ends every other session: whoever knew the old one is out.
void storePassword(AccountServices& services, const Session& session, SQLite::Database& connection,
                   const std::string& hash, std::vector<std::int64_t>& ended) {
    SQLite::Statement update(connection, "UPDATE users SET password_hash = ?, updated_at = ? WHERE id = ?");
    update.bind(1, hash);
    update.bind(2, services.policy.clock());
    update.bind(3, session.userId);
    update.exec();
    ended = services.sessions.revokeOthers(connection, session.userId, session.id);
}

Response info(AccountServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto record = services.database.withConnection(
        [&](SQLite::Database& connection) { return ownRecord(connection, session.userId); });
    if (!record)
        throw ApiError(ResultCode::TOKEN_ERR, std::string(resultMessage(ResultCode::TOKEN_ERR)));
    return success(*record);
}

Response updateInfo(AccountServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto body = request.jsonBody();
    std::vector<std::pair<std::string_view, std::string>> changes;
    if (const auto value = body.optional<std::string>("nickname"))
        changes.emplace_back("nickname", profile_rules::nickname(*value));
    if (const auto value = body.optional<std::string>("slogan"))
        changes.emplace_back("slogan", profile_rules::slogan(*value));
    if (const auto value = body.optional<std::string>("gender"))
        changes.emplace_back("gender", profile_rules::gender(*value));
    if (const auto value = body.optional<std::string>("birthday"))
        changes.emplace_back("birthday", profile_rules::birthday(*value, services.policy.clock()));
    if (changes.empty())
        throw paramError("缺少要修改的字段（nickname、slogan、gender 或 birthday）");

    services.database.transaction([&](SQLite::Database& connection) {
        for (const auto& [column, value] : changes) {
            // `column` is one of the four literal names above.
            SQLite::Statement update(
                connection, fmt::format("UPDATE users SET {} = ?, updated_at = ? WHERE id = ?", column));
            update.bind(1, value);
            update.bind(2, services.policy.clock());
            update.bind(3, session.userId);
            update.exec();
        }
    });
    return success();
}

// A code to the address the account has already verified, before a change that needs proof.
Response checkCode(AccountServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto channel = account_rules::channel(request.query("type"));
    const auto address = account_rules::address("address", request.pathParam("address"), channel);
    const auto own = services.database.withConnection(
        [&](SQLite::Database& connection) { return addressesOf(connection, session.userId); });
    if (!own.verified(channel) || own.of(channel) != address)
        throw paramError(fmt::format("参数 address：不是本账号已验证的{}", addressName(channel)));
    services.codes.issue(address, channel, CodePurpose::CHECK);
    return success();
}

// A code to an address the account wants to bind.
Response bindCode(AccountServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto channel = account_rules::channel(request.query("type"));
    const auto address = account_rules::address("address", request.pathParam("address"), channel);
    services.database.withConnection([&](SQLite::Database& connection) {
        if (addressesOf(connection, session.userId).of(channel) == address)
            throw paramError(fmt::format("参数 address：新旧{}不能一致", addressName(channel)));
        if (usedByAnother(connection, channel, address, session.userId))
            throw ApiError(ResultCode::INSERT_ERR, fmt::format("该{}已被其他账号使用", addressName(channel)));
    });
    services.codes.issue(address, channel, CodePurpose::BIND);
    return success();
}

Response passwordByCode(AccountServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto way = request.pathParam("way");
    if (way != "0" && way != "1")
        throw paramError("参数 way：应为 0（手机号）或 1（邮箱）");
    const auto channel = static_cast<CodeChannel>(way == "1");
    const auto body = request.jsonBody();
    const auto code = body.required<std::string>("code");
    const auto newPassword = body.required<std::string>("newPassword");
    account_rules::code("code", code);
    account_rules::password("newPassword", newPassword);
    const auto hash = hashPassword(newPassword);

    std::vector<std::int64_t> ended;
    const bool changed = services.database.transaction([&](SQLite::Database& connection) {
        const auto own = addressesOf(connection, session.userId);
        if (!own.verified(channel))
            throw paramError(fmt::format("参数 way：账号没有已验证的{}", addressName(channel)));
        if (!services.codes.consume(connection, *own.of(channel), CodePurpose::CHECK, code))
            return false;
        storePassword(services, session, connection, hash, ended);
        return true;
    });
    if (!changed)
        throw paramError(std::string(kWrongCode));
    services.hub.endSessions(ended, ResultCode::TOKEN_EXPIRED_ERR);
    return success();
}

Response passwordByOld(AccountServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto body = request.jsonBody();
    const auto oldPassword = body.required<std::string>("oldPassword");
    const auto newPassword = body.required<std::string>("newPassword");
    account_rules::signInPassword("oldPassword", oldPassword);
    account_rules::password("newPassword", newPassword);
    if (oldPassword == newPassword)
        throw paramError("参数 newPassword：新旧密码相同");

    const std::vector<std::string> subjects{
        SignInThrottle::accountSubject("#" + std::to_string(session.userId))};
    const auto own = services.database.withConnection([&](SQLite::Database& connection) {
        services.throttle.check(connection, subjects);
        return addressesOf(connection, session.userId);
    });
    if (!own.passwordHash)
        throw paramError("参数 oldPassword：账号尚未设置密码，请用验证码修改");
    if (!verifyPassword(oldPassword, *own.passwordHash)) {
        services.database.transaction(
            [&](SQLite::Database& connection) { services.throttle.recordFailure(connection, subjects); });
        throw paramError("参数 oldPassword：原密码错误");
    }
    const auto hash = hashPassword(newPassword);
    std::vector<std::int64_t> ended;
    services.database.transaction([&](SQLite::Database& connection) {
        services.throttle.clear(connection, subjects.front());
        storePassword(services, session, connection, hash, ended);
    });
    services.hub.endSessions(ended, ResultCode::TOKEN_EXPIRED_ERR);
    return success();
}

Response changeAddress(AccountServices& services, const Request& request, CodeChannel channel) {
    const auto session = services.authenticator.require(request);
    const auto field = channel == CodeChannel::EMAIL ? "newEmail" : "newPhone";
    const auto body = request.jsonBody();
    const auto address = account_rules::address(field, body.required<std::string>(field), channel);
    const auto code = body.required<std::string>("code");
    account_rules::code("code", code);

    const bool changed = services.database.transaction([&](SQLite::Database& connection) {
        if (usedByAnother(connection, channel, address, session.userId))
            throw ApiError(ResultCode::INSERT_ERR, fmt::format("该{}已被其他账号使用", addressName(channel)));
        if (!services.codes.consume(connection, address, CodePurpose::BIND, code))
            return false;
        const auto column = addressColumn(channel);
        SQLite::Statement update(connection, fmt::format("UPDATE users SET {0} = ?, is_{0}_verified = 1,"
                                                         " updated_at = ? WHERE id = ?",
                                                         column));
        update.bind(1, address);
        update.bind(2, services.policy.clock());
        update.bind(3, session.userId);
        update.exec();
        return true;
    });
    if (!changed)
        throw paramError(std::string(kWrongCode));
    return success();
}

} // namespace

RouteTable userRoutes(AccountServices& services) {
    auto& s = services;
    return {
        {restinio::http_method_get(), "/user/info", [&s](const Request& r) { return info(s, r); }},
        {restinio::http_method_put(), "/user/info", [&s](const Request& r) { return updateInfo(s, r); }},
        {restinio::http_method_get(), "/user/info/check/code/:address",
         [&s](const Request& r) { return checkCode(s, r); }},
        {restinio::http_method_get(), "/user/info/code/:address",
         [&s](const Request& r) { return bindCode(s, r); }},
        {restinio::http_method_put(), "/user/info/pwd/:way",
         [&s](const Request& r) { return passwordByCode(s, r); }},
        {restinio::http_method_put(), "/user/info/pwd",
         [&s](const Request& r) { return passwordByOld(s, r); }},
        {restinio::http_method_put(), "/user/info/email",
         [&s](const Request& r) { return changeAddress(s, r, CodeChannel::EMAIL); }},
        {restinio::http_method_put(), "/user/info/phone",
         [&s](const Request& r) { return changeAddress(s, r, CodeChannel::PHONE); }},
    };
}

} // namespace lumivale::server
