/*
 * Handles signing in by password or code, sending codes, registration, the username check and
 * signing out; refusals are thrown as ApiError. Both kinds of sign-in and registration end alike:
 * a session is opened inside a transaction, and once that has ended `signedIn` tells the push hub
 * which sessions were replaced and answers the token. Password hashing stays outside the
 * transactions because it is slow, so registration checks the username again before it inserts.
 * The throttle, the rate limiters and the codes are shared by all requests through AuthServices.
 */
#include "auth/auth_routes.h"

#include "auth/account_rules.h"
#include "auth/client_identity.h"
#include "http/api_error.h"
#include "http/envelope.h"
#include "model/gender.h"
#include "security/password_hash.h"

#include <fmt/format.h>

#include <cctype>
#include <optional>

namespace lumivale::server {

namespace {

using Opened = SessionStore::Opened;

// Given alike for an unknown account, an account without a password and a wrong password, so the
// answer does not tell which it was.
constexpr std::string_view kWrongCredentials = "账号或密码错误";
constexpr std::string_view kWrongCode = "验证码错误或已过期";

// The account of a password sign-in: a username, an e-mail address or a phone number.
std::optional<Account> findSignInAccount(const AuthServices& services, SQLite::Database& connection,
                                         const std::string& account) {
    if (account.find('@') != std::string::npos)
        return services.accounts.find(connection, AccountKey::EMAIL, account);
    // Usernames start with a letter, so any other first character is read as a phone number. It is
    // normalised before the search, so the forms with and without +86 find the same account.
    if (!account.empty() && !std::isalpha(static_cast<unsigned char>(account.front()))) {
        try {
            return services.accounts.find(connection, AccountKey::PHONE,
                                          account_rules::phone("username", account));
        } catch (const ApiError&) {
            // A malformed number counts as an unknown account and gets the usual wrong-credentials
            // answer; the format error never reaches the client.
            return std::nullopt;
        }
    }
    return services.accounts.find(connection, AccountKey::USERNAME, account);
}

// Spends about as long as a real check, so the answer time does not tell whether the account exists.
bool verifyAgainstNobody(const std::string& password) {
    static const std::string decoy = hashPassword("decoy-password-that-matches-nothing");
    // The result is dropped on purpose: even the decoy's own password must not sign anyone in.
    verifyPassword(password, decoy);
    return false;
}

// Signs the device in and ends the older session of the same device, whose push connections learn why.
Response signedIn(AuthServices& services, const Opened& opened) {
    // Callers come here after the transaction that opened the session has ended, so no push
    // connection is closed for a replacement that was not stored.
    services.hub.endSessions(opened.replaced, ResultCode::TOKEN_EXPIRED_ERR);
    return success(opened.token);
}

Response loginByPassword(AuthServices& services, const Request& request) {
    const auto body = request.jsonBody();
    const auto account = body.required<std::string>("username");
    const auto password = body.required<std::string>("password");
    account_rules::signInAccount("username", account);
    account_rules::signInPassword("password", password);

    const auto found = services.database.withConnection(
        [&](SQLite::Database& connection) { return findSignInAccount(services, connection, account); });
    // A found account is counted by its id, so guesses through its username, e-mail and phone add
    // up: for id 7 all three give "id:7". An unknown one is counted by the text typed, and the
    // prefix keeps a typed "7" apart from that id.
    const auto attempt = SignInThrottle::attempt(
        found ? "id:" + std::to_string(found->id) : "name:" + account, request.remoteAddress());
    // Made in a transaction of its own before the password is checked, so parallel attempts are
    // entered while their hashes still run, instead of all being judged by the same old count.
    const auto reservation = services.database.transaction(
        [&](SQLite::Database& connection) { return services.throttle.reserve(connection, attempt); });
    // Slow on purpose; no lock is held meanwhile. A wrong password leaves the reservation as its failure.
    const bool correct = found && found->passwordHash ? verifyPassword(password, *found->passwordHash)
                                                      : verifyAgainstNobody(password);
    if (!correct)
        throw paramError(std::string(kWrongCredentials));
    // Told only after the right password, so a stranger does not learn the account's status.
    // `found` is set here, since `correct` can be true only for a found account.
    if (!found->enabled)
        throw ApiError(ResultCode::STATUS_OFF_ERR, std::string(resultMessage(ResultCode::STATUS_OFF_ERR)));

    const auto opened = services.database.transaction([&](SQLite::Database& connection) {
        services.throttle.succeeded(connection, attempt, reservation);
        return services.sessions.open(connection, found->id, callerUserAgent(request),
                                      request.remoteAddress());
    });
    return signedIn(services, opened);
}

Response loginByCode(AuthServices& services, const Request& request, CodeChannel channel) {
    const auto field = channel == CodeChannel::EMAIL ? "email" : "phone";
    const auto body = request.jsonBody();
    // The normalised form serves both the account search and the code, so it must be the same form
    // under which `sendCode` issued the code.
    const auto address = account_rules::address(field, body.required<std::string>(field), channel);
    const auto code = body.required<std::string>("code");
    account_rules::code("code", code);

    // Carries the reason out of the lambda, since an empty result alone would read as a wrong
    // code; that is why it is tested before `opened`. Both refusals return instead of throwing, so
    // the transaction ends normally and the error follows after it.
    bool disabled = false;
    const auto opened =
        services.database.transaction([&](SQLite::Database& connection) -> std::optional<Opened> {
            const auto account = services.accounts.find(connection, accountKey(channel), address);
            // The account is looked up first, so no code is consumed for an address without one.
            // Both cases end in the same wrong-code answer.
            if (!account || !services.codes.consume(connection, address, CodePurpose::LOGIN, code))
                return std::nullopt;
            if (!account->enabled) {
                disabled = true;
                return std::nullopt;
            }
            // Signing in with a code proves the address.
            services.accounts.markVerified(connection, account->id, channel);
            return services.sessions.open(connection, account->id, callerUserAgent(request),
                                          request.remoteAddress());
        });
    if (disabled)
        throw ApiError(ResultCode::STATUS_OFF_ERR, std::string(resultMessage(ResultCode::STATUS_OFF_ERR)));
    if (!opened)
        throw paramError(std::string(kWrongCode));
    return signedIn(services, *opened);
}

// Tries are counted by client address. Both callers spend one before they look at the request's
// fields, so malformed requests use up tries as well.
void spendTry(RateLimiter& limiter, const Request& request) {
    if (!limiter.take(request.remoteAddress()))
        throw ApiError(ResultCode::BUSY_ERR, "操作过于频繁，请稍后再试");
}

Response sendCode(AuthServices& services, const Request& request, std::string_view purpose) {
    spendTry(services.codeRequests, request);
    const auto channel = account_rules::channel(request.query("type"));
    const auto address = account_rules::address("address", request.pathParam("address"), channel);
    const bool registered = services.database.withConnection([&](SQLite::Database& connection) {
        return services.accounts.taken(connection, accountKey(channel), address);
    });
    if (purpose == CodePurpose::LOGIN && !registered)
        throw ApiError(ResultCode::SELECT_ERR,
                       fmt::format("该{}尚未注册", account_rules::addressName(channel)));
    if (purpose == CodePurpose::REGISTER && registered)
        throw ApiError(ResultCode::INSERT_ERR,
                       fmt::format("该{}已被注册", account_rules::addressName(channel)));
    services.codes.issue(address, channel, purpose);
    return success();
}

// Registration type: 0 phone and code, 1 e-mail and code, 2 username and password.
Response registerAccount(AuthServices& services, const Request& request) {
    spendTry(services.registrations, request);
    const auto body = request.jsonBody();
    const auto type = body.required<std::int64_t>("type");
    // This test is what makes the cast to CodeChannel further down valid: 0 is the phone channel,
    // 1 the e-mail channel, and 2 never gets there.
    if (type < 0 || type > 2)
        throw paramError("参数 type：应为 0（手机号）、1（邮箱）或 2（常规）");
    const auto username = body.required<std::string>("username");
    account_rules::username("username", username);

    NewAccount account{.username = username, .nickname = username, .gender = std::string(Gender::DEFAULT)};
    std::optional<CodeChannel> channel;
    std::string address;
    std::string code;
    if (type == 2) {
        const auto password = body.required<std::string>("password");
        const auto second = body.required<std::string>("secondPassword");
        account_rules::password("password", password);
        account_rules::password("secondPassword", second);
        if (password != second)
            throw paramError("参数 secondPassword：两次密码不一致");
        // A taken name is answered before the slow hash (checked again when inserting).
        const bool taken = services.database.withConnection([&](SQLite::Database& connection) {
            return services.accounts.taken(connection, AccountKey::USERNAME, username);
        });
        if (taken)
            throw ApiError(ResultCode::INSERT_ERR, "该用户名已被使用");
        // Hashed before the transaction starts, so the slow work does not hold it open.
        account.passwordHash = hashPassword(password);
    } else {
        channel = static_cast<CodeChannel>(type);
        const auto field = channel == CodeChannel::EMAIL ? "email" : "phone";
        address = account_rules::address(field, body.required<std::string>(field), *channel);
        code = body.required<std::string>("code");
        account_rules::code("code", code);
        // The code proves the address.
        if (*channel == CodeChannel::EMAIL) {
            account.email = address;
            account.emailVerified = true;
        } else {
            account.phone = address;
            account.phoneVerified = true;
        }
    }

    const auto opened =
        services.database.transaction([&](SQLite::Database& connection) -> std::optional<Opened> {
            // Settles the race between two registrations of one name: both may have passed the
            // earlier test before either was inserted.
            if (services.accounts.taken(connection, AccountKey::USERNAME, username))
                throw ApiError(ResultCode::INSERT_ERR, "该用户名已被使用");
            if (channel) {
                // Tested before the code is consumed, so a registration refused for a taken
                // address does not use the code up.
                if (services.accounts.taken(connection, accountKey(*channel), address))
                    throw ApiError(ResultCode::INSERT_ERR,
                                   fmt::format("该{}已被注册", account_rules::addressName(*channel)));
                if (!services.codes.consume(connection, address, CodePurpose::REGISTER, code))
                    return std::nullopt;
            }
            const auto id = services.accounts.insert(connection, account);
            return services.sessions.open(connection, id, callerUserAgent(request), request.remoteAddress());
        });
    if (!opened)
        throw paramError(std::string(kWrongCode));
    return signedIn(services, *opened);
}

Response usernameFree(AuthServices& services, const Request& request) {
    const auto username = request.query("username").value_or("");
    if (username.empty())
        throw paramError("缺少参数 username");
    // The name is looked up as it stands, without the format rules, and nothing is reserved: a
    // free name can still be taken before its registration, which checks again.
    const bool used = services.database.withConnection([&](SQLite::Database& connection) {
        return services.accounts.taken(connection, AccountKey::USERNAME, username);
    });
    if (used)
        throw ApiError(ResultCode::INSERT_ERR, "该用户名已被使用");
    return success();
}

Response signOut(AuthServices& services, const Request& request) {
    const auto session = services.authenticator.require(request);
    services.database.transaction(
        [&](SQLite::Database& connection) { services.sessions.revoke(connection, session.id); });
    // Comes after the revocation, so a push client that reconnects at once does not find its
    // session still live.
    services.hub.endSessions({session.id}, ResultCode::TOKEN_EXPIRED_ERR);
    return success();
}

} // namespace

// The handlers keep a reference to the services, so these must outlive the table. The two routes
// that may hash a password, password sign-in and registration, are the ones that set the last
// flag.
RouteTable authRoutes(AuthServices& services) {
    auto& s = services;
    return {
        {restinio::http_method_post(), "/user/login/pwd/all",
         [&s](const Request& r) { return loginByPassword(s, r); }, kJsonBodyLimit, true},
        {restinio::http_method_post(), "/user/login/email",
         [&s](const Request& r) { return loginByCode(s, r, CodeChannel::EMAIL); }},
        {restinio::http_method_post(), "/user/login/phone",
         [&s](const Request& r) { return loginByCode(s, r, CodeChannel::PHONE); }},
        {restinio::http_method_get(), "/user/login/code/:address",
         [&s](const Request& r) { return sendCode(s, r, CodePurpose::LOGIN); }},
        {restinio::http_method_get(), "/user/register/code/:address",
         [&s](const Request& r) { return sendCode(s, r, CodePurpose::REGISTER); }},
        {restinio::http_method_post(), "/user/register/v2",
         [&s](const Request& r) { return registerAccount(s, r); }, kJsonBodyLimit, true},
        {restinio::http_method_get(), "/user/exist", [&s](const Request& r) { return usernameFree(s, r); }},
        {restinio::http_method_delete(), "/user/exit", [&s](const Request& r) { return signOut(s, r); }},
    };
}

} // namespace lumivale::server
