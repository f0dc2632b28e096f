#include "auth/authenticator.h"

#include "auth/session_token.h"
#include "http/api_error.h"
#include "http/envelope.h"

#include <SQLiteCpp/Statement.h>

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

Response AuthResult::failure() const {
    return lumivale::server::failure(code);
}

AuthResult Authenticator::authenticate(const Request& request) const {
    return authenticate(request.header("Authorization").value_or(std::string_view{}));
}

AuthResult Authenticator::authenticate(std::string_view token) const {
    token = trimmed(token);
    if (token.empty() || token.size() > kMaxTokenLength)
        return {};
    const auto hash = hashSessionToken(token);
    const auto now = m_policy.clock();
    return m_database.withConnection([&](SQLite::Database& connection) {
        SQLite::Statement query(connection,
                                "SELECT s.id, s.user_id, s.revoked_at IS NULL AND s.expires_at > ?,"
                                " u.status FROM sessions s JOIN users u ON u.id = s.user_id"
                                " WHERE s.token_hash = ?");
        query.bind(1, now);
        query.bind(2, hash.data(), static_cast<int>(hash.size()));
        AuthResult result;
        if (!query.executeStep())
            return result;
        result.session = {query.getColumn(0).getInt64(), query.getColumn(1).getInt64()};
        if (query.getColumn(2).getInt() == 0)
            result.code = ResultCode::TOKEN_EXPIRED_ERR;
        else if (query.getColumn(3).getInt() == 0)
            result.code = ResultCode::STATUS_OFF_ERR;
        else
            result.code = ResultCode::SUCCESS;
        return result;
    });
}

Session Authenticator::require(const Request& request) const {
    const auto result = authenticate(request);
    if (!result.ok())
        throw ApiError(result.code, std::string(resultMessage(result.code)));
    return result.session;
}

} // namespace lumivale::server
