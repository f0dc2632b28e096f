#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumivale::server {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Which browser origins may call the service; requests from any other origin get no CORS headers,
// so the browser keeps their answers from the page.
class CorsPolicy {
public:
    // The application's own origin and the Vite dev server are always allowed.
    static const std::vector<std::string>& defaultOrigins();

    explicit CorsPolicy(const std::vector<std::string>& extraOrigins);

    bool allows(std::string_view origin) const;
    void addResponseHeaders(std::optional<std::string_view> origin, HeaderList& headers) const;
    void addPreflightHeaders(std::optional<std::string_view> origin, HeaderList& headers) const;

private:
    std::vector<std::string> m_origins;
};

} // namespace lumivale::server
