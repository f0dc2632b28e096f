/*
 * Turns the program's arguments into a ServerConfig, or into an exit code and text for help and
 * usage errors. The parser walks the arguments once, taking a value from `--name=value` or from
 * the next argument, and leaves budget options to tables that map a name to a setting. Helpers
 * throw UsageError on bad input and parseCommandLine catches it in one place. Checks on required
 * or paired options run after the loop, since options may come in any order.
 */
#include "app/command_line.h"

#include "seed/demo_seed.h"

#include <fmt/format.h>

#include <charconv>
#include <regex>

namespace lumivale::server {

namespace {

constexpr int kUsageError = 2;

// Printed for help and after each usage error. The defaults are plain text here, not read from
// ServerConfig, so a changed default must be edited in both places.
constexpr std::string_view kUsage =
    "usage: lumivale-server --listen HOST:PORT --data-dir DIR [--seed demo] [--dev] [--cors-origin "
    "ORIGIN]...\n"
    "                       [--secret-file FILE] [--release-dir DIR --signing-key FILE] [--font-dir DIR]\n"
    "                       [--log-file FILE [--log-max-mb N]] [budget options]\n"
    "\n"
    "  --listen HOST:PORT     address to serve on; port 0 picks a free port\n"
    "  --data-dir DIR         database and stored objects (created if missing)\n"
    "  --seed demo            create the demo accounts and chats once\n"
    "  --dev                  enable development-only routes\n"
    "  --cors-origin ORIGIN   another browser origin allowed to call the service (repeatable)\n"
    "  --secret-file FILE     key that signs upload tokens (default: made once in the data directory)\n"
    "  --release-dir DIR      release.json and the package files of the release to announce\n"
    "  --signing-key FILE     unencrypted minisign secret key signing those packages\n"
    "  --font-dir DIR         font files served under /api/public/font/ (default: none)\n"
    "  --log-file FILE        write the log there instead of standard error\n"
    "  --log-max-mb N         rotate the log file to FILE.1 past N MiB (default: 64)\n"
    "\n"
    "budgets (each a count unless said otherwise):\n"
    "  --max-connections N               HTTP connections in all (default: 1024)\n"
    "  --max-connections-per-address N   HTTP connections from one client address (default: 128)\n"
    "  --read-timeout SECONDS            wait for a request head, keep-alive included (default: 10)\n"
    "  --max-push-connections N          push sockets in all (default: 8192)\n"
    "  --push-per-session N              push sockets of one session (default: 4)\n"
    "  --push-per-user N                 push sockets of one user (default: 16)\n"
    "  --push-per-address N              push sockets from one client address (default: 256)\n"
    "  --hash-threads N                  threads hashing passwords (default: 2)\n"
    "  --hash-queue N                    requests waiting for them before BUSY_ERR (default: 64)\n"
    "  --db-readers N                    read-only database connections (default: 4)\n"
    "  --owner-quota-mb N                object-store bytes one user may hold (default: 1024)\n"
    "  --upload-session-seconds SECONDS  life of an unfinished resumable upload (default: 86400)\n"
    "  --upload-sweep-seconds SECONDS    period of dropping expired uploads (default: 600)\n"
    "\n"
    "environment:\n"
    "  LUMIVALE_DEMO_PASSWORD password of the demo accounts (default: the documented demo password)\n";

struct UsageError {
    std::string message;
};

// Splits at the last colon so that an IPv6 host keeps its own: `[::1]:8080` gives host `[::1]`,
// then `::1` once the brackets are off, and port 8080. An empty host such as `:8080` is refused.
void parseListen(std::string_view value, ServerConfig& config) {
    const auto colon = value.rfind(':');
    if (colon == std::string_view::npos || colon == 0)
        throw UsageError{fmt::format("--listen wants HOST:PORT, got '{}'", value)};
    auto host = value.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const auto port = value.substr(colon + 1);
    unsigned number = 0;
    // from_chars stops at the first character that is no digit, so `80x` yields 80 with `end`
    // short of the text's end, and the comparison refuses it. The range check keeps the cast to 16
    // bits from wrapping: 65536 would become 0.
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    if (port.empty() || error != std::errc{} || end != port.data() + port.size() || number > 65535)
        throw UsageError{fmt::format("--listen has a bad port '{}'", port)};
    config.host = std::string(host);
    config.port = static_cast<std::uint16_t>(number);
}

void addCorsOrigin(std::string_view value, ServerConfig& config) {
    // Browsers send an origin as scheme://host[:port], never with a path or a trailing slash.
    static const std::regex origin(R"(^[a-z][a-z0-9+.-]*://[^/\s]+$)");
    if (!std::regex_match(value.begin(), value.end(), origin))
        throw UsageError{fmt::format("--cors-origin wants scheme://host[:port], got '{}'", value)};
    config.corsOrigins.emplace_back(value);
}

// The whole of `value` must be an unsigned decimal: an empty text, a sign, trailing characters, a
// number too large for size_t or one below `least` ends as a usage error.
std::size_t count(std::string_view option, std::string_view value, std::size_t least) {
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || error != std::errc{} || end != value.data() + value.size() || number < least)
        throw UsageError{
            fmt::format("{} wants a whole number of at least {}, got '{}'", option, least, value)};
    return number;
}

// The budget options: name, the setting it changes, its least value.
bool parseBudget(std::string_view option, std::string_view value, ServerConfig& config) {
    auto& limits = config.limits;
    auto& push = config.push;
    // The pointers lead into the caller's config, so a match writes the setting in place. Push
    // connections in all may be 0; the other counts start at 1.
    const struct {
        std::string_view name;
        std::size_t* setting;
        std::size_t least;
    } budgets[] = {
        {"--max-connections", &limits.maxConnections, 1},
        {"--max-connections-per-address", &limits.maxConnectionsPerAddress, 1},
        {"--max-push-connections", &push.maxConnections, 0},
        {"--push-per-session", &push.maxPerSession, 1},
        {"--push-per-user", &push.maxPerUser, 1},
        {"--push-per-address", &push.maxPerAddress, 1},
        {"--hash-threads", &limits.slowThreads, 1},
        {"--hash-queue", &limits.slowQueue, 1},
        {"--db-readers", &limits.databaseReaders, 1},
    };
    for (const auto& budget : budgets)
        if (option == budget.name) {
            *budget.setting = count(option, value, budget.least);
            return true;
        }
    // Periods get a table of their own because the settings are of another type; none accepts 0.
    const struct {
        std::string_view name;
        std::chrono::seconds* setting;
    } periods[] = {
        {"--read-timeout", &limits.readTimeout},
        {"--upload-session-seconds", &limits.uploadSessionLifetime},
        {"--upload-sweep-seconds", &limits.uploadSweepInterval},
    };
    for (const auto& period : periods)
        if (option == period.name) {
            *period.setting = std::chrono::seconds(count(option, value, 1));
            return true;
        }
    if (option == "--owner-quota-mb") {
        // Given in MiB, kept in bytes: 1024 becomes 1073741824.
        limits.ownerQuotaBytes = count(option, value, 1) * 1024 * 1024;
        return true;
    }
    if (option == "--log-max-mb") {
        config.logMaxBytes = count(option, value, 1) * 1024 * 1024;
        return true;
    }
    // False means the name is not a budget option; a bad value for a known one throws instead.
    return false;
}

} // namespace

std::variant<ServerConfig, CommandLineExit> parseCommandLine(std::span<const std::string_view> args,
                                                             std::optional<std::string> demoPassword) {
    ServerConfig config;
    config.demoPassword = demoPassword.value_or(std::string(DemoSeed::kDefaultPassword));
    bool haveListen = false;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            std::string_view option = args[i];
            std::optional<std::string_view> inlineValue;
            // Cuts at the first `=` only, so `--data-dir=/a=b` gives the value `/a=b`.
            if (const auto eq = option.find('='); option.starts_with("--") && eq != std::string_view::npos) {
                inlineValue = option.substr(eq + 1);
                option = option.substr(0, eq);
            }
            // Taking the next argument moves `i` forward, so this must run at most once per
            // option, and only in a branch that wants a value.
            const auto value = [&]() -> std::string_view {
                if (inlineValue)
                    return *inlineValue;
                if (i + 1 >= args.size())
                    throw UsageError{fmt::format("{} needs a value", option)};
                return args[++i];
            };

            // Returns at once, so help works without the required options and ignores what follows
            // it.
            if (option == "--help" || option == "-h")
                return CommandLineExit{0, std::string(kUsage)};
            if (option == "--listen") {
                parseListen(value(), config);
                haveListen = true;
            } else if (option == "--data-dir") {
                config.dataDir = std::string(value());
            } else if (option == "--seed") {
                const auto name = value();
                if (name != DemoSeed::kName)
                    throw UsageError{fmt::format("--seed knows only '{}', got '{}'", DemoSeed::kName, name)};
                config.seed = std::string(name);
            } else if (option == "--dev" && !inlineValue) {
                // `--dev=1` does not get here: the switch takes no value, so that form ends as an
                // unknown option.
                config.dev = true;
            } else if (option == "--cors-origin") {
                addCorsOrigin(value(), config);
            } else if (option == "--secret-file") {
                config.secretFile = std::string(value());
            } else if (option == "--release-dir") {
                config.releaseDir = std::string(value());
            } else if (option == "--signing-key") {
                config.signingKey = std::string(value());
            } else if (option == "--font-dir") {
                config.fontDir = std::string(value());
            } else if (option == "--log-file") {
                config.logFile = std::string(value());
            } else if (option.starts_with("--") && !inlineValue && i + 1 < args.size() &&
                       parseBudget(option, args[i + 1], config)) {
                // parseBudget looked at the next argument before the option was known to match;
                // the value is stepped over only now that it did.
                ++i;
            } else if (inlineValue && parseBudget(option, *inlineValue, config)) {
            } else {
                throw UsageError{fmt::format("unknown option '{}'", args[i])};
            }
        }
        if (!haveListen)
            throw UsageError{"--listen is required"};
        if (config.dataDir.empty())
            throw UsageError{"--data-dir is required"};
        // The comparison is true when exactly one of the two was given; both or neither pass.
        if (config.releaseDir.has_value() != config.signingKey.has_value())
            throw UsageError{"--release-dir and --signing-key go together"};
    } catch (const UsageError& e) {
        return CommandLineExit{kUsageError, fmt::format("lumivale-server: {}\n{}", e.message, kUsage)};
    }
    return config;
}

} // namespace lumivale::server
