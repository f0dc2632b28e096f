/*
 * Serves the signed-in user's own account: each handler first resolves the session, then validates
 * the input before it touches stored data. Changing the password by code or binding an address
 * takes two requests: checkCode or bindCode issues a code, and passwordByCode or changeAddress
 * consumes it under the matching purpose. Refusals are thrown as ApiError. Both password handlers
 * store the hash and revoke the other sessions in one transaction, then tell the push hub which
 * sessions ended.
 */
#include "user/user_routes.h"

#include "auth/account_rules.h"
#include "http/api_error.h"
#include "http/envelope.h"
#include "security/password_hash.h"
#include "user/profile_rules.h"

#include <fmt/format.h>

#include <optional>
#include <vector>

namespace lumivale::server {

namespace {

constexpr std::string_view kWrongCode = "验证码错误或已过期";

// The caller's addresses; a session whose account is gone is refused like an unknown token.
AccountAddresses addressesOf(const UserServices& services, SQLite::Database& connection,
                             std::int64_t userId) {
    auto addresses = services.accounts.addresses(connection, userId);
    if (!addresses)
        throw ApiError(ResultCode::TOKEN_ERR, std::string(resultMessage(ResultCode::TOKEN_ERR)));
    return std::move(*addresses);
}

// A new password ends every other session: whoever knew the old one is out. Answers the ended ones.
std::vector<std::int64_t> storePassword(const UserServices& services, const Session& session,
                                        SQLite::Database& connection, const std::string& hash) {
    // Both writes use the caller's connection, so inside its transaction the new hash and the
    // revocations stand or fall together.
    services.accounts.setPassword(connection, session.userId, hash);
    return services.sessions.revokeOthers(connection, session.userId, session.id);
}

Response info(UserServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto record = services.database.withConnection(
        [&](Connection& connection) { return services.users.ownRecord(connection, session.userId); });
    if (!record)
        throw ApiError(ResultCode::TOKEN_ERR, std::string(resultMessage(ResultCode::TOKEN_ERR)));
    return success(*record);
}

Response updateInfo(UserServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto body = request.jsonBody();
    // Absent fields are left out and stay as they are. Those present pass their rule before the
    // transaction opens, so a good nickname sent with a bad birthday changes nothing. What gets
    // stored is the text the rule returns, not the raw input.
    std::vector<std::pair<ProfileField, std::string>> changes;
    if (const auto value = body.optional<std::string>("nickname"))
        changes.emplace_back(ProfileField::NICKNAME, profile_rules::nickname(*value));
    if (const auto value = body.optional<std::string>("slogan"))
        changes.emplace_back(ProfileField::SLOGAN, profile_rules::slogan(*value));
    if (const auto value = body.optional<std::string>("gender"))
        changes.emplace_back(ProfileField::GENDER, profile_rules::gender(*value));
    if (const auto value = body.optional<std::string>("birthday"))
        changes.emplace_back(ProfileField::BIRTHDAY,
                             profile_rules::birthday(*value, services.policy.clock()));
    if (changes.empty())
        throw paramError("缺少要修改的字段（nickname、slogan、gender 或 birthday）");

    services.database.transaction([&](SQLite::Database& connection) {
        services.users.updateProfile(connection, session.userId, changes);
    });
    return success();
}

// A code to the address the account has already verified, before a change that needs proof.
Response checkCode(UserServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto channel = account_rules::channel(request.query("type"));
    const auto address = account_rules::address("address", request.pathParam("address"), channel);
    const auto own = services.database.withConnection(
        [&](SQLite::Database& connection) { return addressesOf(services, connection, session.userId); });
    // The client has to name the address, and it must equal the stored one; an account with no
    // address on this channel is refused here as well.
    if (!own.verified(channel) || own.of(channel) != address)
        throw paramError(
            fmt::format("参数 address：不是本账号已验证的{}", account_rules::addressName(channel)));
    // Must stay the purpose that passwordByCode consumes.
    services.codes.issue(address, channel, CodePurpose::CHECK);
    return success();
}

// A code to an address the account wants to bind.
Response bindCode(UserServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto channel = account_rules::channel(request.query("type"));
    const auto address = account_rules::address("address", request.pathParam("address"), channel);
    // Both refusals come before the code is issued, so an unchanged or taken address gets none.
    // changeAddress repeats the second check, since the address can be taken before the code comes
    // back.
    services.database.withConnection([&](SQLite::Database& connection) {
        if (addressesOf(services, connection, session.userId).of(channel) == address)
            throw paramError(
                fmt::format("参数 address：新旧{}不能一致", account_rules::addressName(channel)));
        if (services.accounts.usedByAnother(connection, channel, address, session.userId))
            throw ApiError(ResultCode::INSERT_ERR,
                           fmt::format("该{}已被其他账号使用", account_rules::addressName(channel)));
    });
    services.codes.issue(address, channel, CodePurpose::BIND);
    return success();
}

Response passwordByCode(UserServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto way = request.pathParam("way");
    if (way != "0" && way != "1")
        throw paramError("参数 way：应为 0（手机号）或 1（邮箱）");
    // The comparison gives false or true, cast to 0 or 1. CodeChannel must therefore keep phone at
    // 0 and e-mail at 1, as the error text promises.
    const auto channel = static_cast<CodeChannel>(way == "1");
    const auto body = request.jsonBody();
    const auto code = body.required<std::string>("code");
    const auto newPassword = body.required<std::string>("newPassword");
    account_rules::code("code", code);
    account_rules::password("newPassword", newPassword);
    // Hashed before the transaction, so the work does not prolong it.
    const auto hash = hashPassword(newPassword);

    std::vector<std::int64_t> ended;
    const bool changed = services.database.transaction([&](SQLite::Database& connection) {
        const auto own = addressesOf(services, connection, session.userId);
        if (!own.verified(channel))
            throw paramError(
                fmt::format("参数 way：账号没有已验证的{}", account_rules::addressName(channel)));
        // The address comes from the account, not from the request, and the dereference relies on
        // the verified() test above. A bad code leaves by return value, so the callback ends
        // normally and the error is thrown after the transaction.
        if (!services.codes.consume(connection, *own.of(channel), CodePurpose::CHECK, code))
            return false;
        ended = storePassword(services, session, connection, hash);
        return true;
    });
    if (!changed)
        throw paramError(std::string(kWrongCode));
    // Comes after the transaction, so the hub is told only once the revocations are stored.
    services.hub.endSessions(ended, ResultCode::TOKEN_EXPIRED_ERR);
    return success();
}

Response passwordByOld(UserServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    const auto body = request.jsonBody();
    const auto oldPassword = body.required<std::string>("oldPassword");
    const auto newPassword = body.required<std::string>("newPassword");
    account_rules::signInPassword("oldPassword", oldPassword);
    account_rules::password("newPassword", newPassword);
    if (oldPassword == newPassword)
        throw paramError("参数 newPassword：新旧密码相同");

    // The same budget as signing in to this account from this address.
    const auto attempt =
        SignInThrottle::attempt(fmt::format("id:{}", session.userId), request.remoteAddress());
    const auto own = services.database.withConnection(
        [&](SQLite::Database& connection) { return addressesOf(services, connection, session.userId); });
    // Tested before an attempt is reserved, so an account without a password spends none of the
    // budget.
    if (!own.passwordHash)
        throw paramError("参数 oldPassword：账号尚未设置密码，请用验证码修改");
    // The attempt is reserved in its own transaction before the password is checked. A wrong
    // password throws and leaves the reservation as it is; a right one is settled by succeeded()
    // below with the same attempt and reservation.
    const auto reservation = services.database.transaction(
        [&](SQLite::Database& connection) { return services.throttle.reserve(connection, attempt); });
    if (!verifyPassword(oldPassword, *own.passwordHash))
        throw paramError("参数 oldPassword：原密码错误");
    const auto hash = hashPassword(newPassword);
    std::vector<std::int64_t> ended;
    // One transaction for all three writes: if storing the password fails, the attempt is not
    // recorded as succeeded either.
    services.database.transaction([&](SQLite::Database& connection) {
        services.throttle.succeeded(connection, attempt, reservation);
        ended = storePassword(services, session, connection, hash);
    });
    services.hub.endSessions(ended, ResultCode::TOKEN_EXPIRED_ERR);
    return success();
}

Response changeAddress(UserServices& services, const Request& request, CodeChannel channel) {
    const auto session = services.authenticator.require(request);
    const auto field = channel == CodeChannel::EMAIL ? "newEmail" : "newPhone";
    const auto body = request.jsonBody();
    const auto address = account_rules::address(field, body.required<std::string>(field), channel);
    const auto code = body.required<std::string>("code");
    account_rules::code("code", code);

    const bool changed = services.database.transaction([&](SQLite::Database& connection) {
        // Checked again inside the transaction that writes the address, because another account
        // may have bound it since bindCode looked.
        if (services.accounts.usedByAnother(connection, channel, address, session.userId))
            throw ApiError(ResultCode::INSERT_ERR,
                           fmt::format("该{}已被其他账号使用", account_rules::addressName(channel)));
        // The code is consumed for the new address, so it proves control of that one, not of the
        // old. Sharing the transaction with setAddress keeps a code from being spent without the
        // change.
        if (!services.codes.consume(connection, address, CodePurpose::BIND, code))
            return false;
        services.accounts.setAddress(connection, session.userId, channel, address);
        return true;
    });
    if (!changed)
        throw paramError(std::string(kWrongCode));
    return success();
}

} // namespace

// The handlers capture `s` by reference, which binds to the caller's object and not to the local
// name. They stay valid after this function returns, as long as `services` outlives the table.
RouteTable userRoutes(UserServices& services) {
    auto& s = services;
    return {
        {restinio::http_method_get(), "/user/info", [&s](const Request& r) { return info(s, r); }},
        {restinio::http_method_put(), "/user/info", [&s](const Request& r) { return updateInfo(s, r); }},
        {restinio::http_method_get(), "/user/info/check/code/:address",
         [&s](const Request& r) { return checkCode(s, r); }},
        {restinio::http_method_get(), "/user/info/code/:address",
         [&s](const Request& r) { return bindCode(s, r); }},
        {restinio::http_method_put(), "/user/info/pwd/:way",
         [&s](const Request& r) { return passwordByCode(s, r); }, kJsonBodyLimit, true},
        {restinio::http_method_put(), "/user/info/pwd",
         [&s](const Request& r) { return passwordByOld(s, r); }, kJsonBodyLimit, true},
        {restinio::http_method_put(), "/user/info/email",
         [&s](const Request& r) { return changeAddress(s, r, CodeChannel::EMAIL); }},
        {restinio::http_method_put(), "/user/info/phone",
         [&s](const Request& r) { return changeAddress(s, r, CodeChannel::PHONE); }},
    };
}

} // namespace lumivale::server
