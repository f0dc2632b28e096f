#pragma once

#include "app/server_config.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace lumivale::server {

// The program ends at once with this text and exit code (help, or a usage error).
struct CommandLineExit {
    int code;
    std::string text;
};

// demoPassword: the deployment's own password for the demo accounts, when it sets one.
std::variant<ServerConfig, CommandLineExit> parseCommandLine(std::span<const std::string_view> args,
                                                             std::optional<std::string> demoPassword);

} // namespace lumivale::server
