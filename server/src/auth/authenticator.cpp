/*
 * Turns the token of a request into a session and a result code. `authenticate` answers a refusal
 * as a value, while `require` throws it as an ApiError for handlers that cannot go on without a
 * session. Each token of plausible length is looked up anew, with no result kept here between
 * calls.
 */
#include "auth/authenticator.h"

#include "http/api_error.h"

namespace lumivale::server {

namespace {

// A token is 43 characters; anything far longer is not one of ours and is not worth hashing.
constexpr std::size_t kMaxTokenLength = 512;

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

AuthResult Authenticator::authenticate(const Request& request) const {
    // The whole header value is taken as the token, with no scheme word stripped; a missing header
    // counts as an empty token.
    return authenticate(request.header("Authorization").value_or(std::string_view{}));
}

AuthResult Authenticator::authenticate(std::string_view token) const {
    token = trimmed(token);
    if (token.empty() || token.size() > kMaxTokenLength)
        return {};
    const auto owner = m_database.withConnection(
        [&](Connection& connection) { return m_sessions.byToken(connection, token); });
    if (!owner)
        return {};
    // Expiry is tested before the account's status, so when both apply the client hears of the
    // expiry.
    if (!owner->live)
        return {ResultCode::TOKEN_EXPIRED_ERR, owner->session};
    if (!owner->accountEnabled)
        return {ResultCode::STATUS_OFF_ERR, owner->session};
    return {ResultCode::SUCCESS, owner->session};
}

Session Authenticator::require(const Request& request) const {
    const auto result = authenticate(request);
    if (!result.ok())
        throw ApiError(result.code, std::string(resultMessage(result.code)));
    return result.session;
}

} // namespace lumivale::server
