#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lumivale::server {

// The key that signs upload tokens. Read from `file` when the deployment names one; otherwise made
// once in the data directory (owner-only) so tokens stay valid across restarts.
std::string loadServiceSecret(const std::optional<std::filesystem::path>& file,
                              const std::filesystem::path& dataDir);

} // namespace lumivale::server
