#include "http/cors_policy.h"

#include <algorithm>

namespace lumivale::server {

const std::vector<std::string>& CorsPolicy::defaultOrigins() {
    static const std::vector<std::string> origins{"app://localhost", "http://localhost:3000",
                                                  "http://127.0.0.1:3000"};
    return origins;
}

CorsPolicy::CorsPolicy(const std::vector<std::string>& extraOrigins)
    : m_origins(defaultOrigins()) {
    m_origins.insert(m_origins.end(), extraOrigins.begin(), extraOrigins.end());
}

bool CorsPolicy::allows(std::string_view origin) const {
    return std::find(m_origins.begin(), m_origins.end(), origin) != m_origins.end();
}

void CorsPolicy::addResponseHeaders(std::optional<std::string_view> origin, HeaderList& headers) const {
    // Answers differ by Origin, so shared caches must key on it.
    headers.emplace_back("Vary", "Origin");
    if (!origin || !allows(*origin))
        return;
    headers.emplace_back("Access-Control-Allow-Origin", std::string(*origin));
    // The client takes a renewed token from this header.
    headers.emplace_back("Access-Control-Expose-Headers", "Authorization");
}

void CorsPolicy::addPreflightHeaders(std::optional<std::string_view> origin, HeaderList& headers) const {
    addResponseHeaders(origin, headers);
    if (!origin || !allows(*origin))
        return;
    headers.emplace_back("Access-Control-Allow-Methods", "GET, POST, PUT, DELETE, OPTIONS");
    // The upload library sends each resumable part with Content-MD5; without it here the browser
    // drops the part after its preflight and the upload fails as a network error.
    headers.emplace_back("Access-Control-Allow-Headers", "Authorization, Content-Type, Accept, Content-MD5");
    headers.emplace_back("Access-Control-Max-Age", "600");
}

} // namespace lumivale::server
