#pragma once

#include "auth/account_policy.h"
#include "http/route.h"
#include "push/push_policy.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lumivale::server {

struct ServerLimits {
    // What one request may carry at all; a body above a route's own limit but within this one gets
    // an envelope, a bigger one closes the connection before it is read.
    std::size_t maxRequestBytes = 8 * kJsonBodyLimit;
    std::size_t maxUrlBytes = 8 * 1024;
    std::size_t maxHeaderNameBytes = 256;
    std::size_t maxHeaderValueBytes = 8 * 1024;
    std::size_t maxHeaderCount = 100;
    // HTTP connections in all and from one client address; push sockets have budgets of their own.
    std::size_t maxConnections = 1024;
    std::size_t maxConnectionsPerAddress = 128;
    // Waiting for a request's head, idle keep-alive included: silent sockets go quickly.
    std::chrono::seconds readTimeout{10};
    std::chrono::seconds handleTimeout{30};
    std::chrono::seconds writeTimeout{30};
    std::size_t threads = std::max(2u, std::thread::hardware_concurrency());
    // Password hashing and the routes around it run here; a full queue answers BUSY_ERR at once.
    std::size_t slowThreads = 2;
    std::size_t slowQueue = 64;
    // Read-only database connections: queries run on these and never wait behind a write.
    std::size_t databaseReaders = 4;
    // What one owner may hold in the object store, finished objects and unfinished uploads together.
    std::uint64_t ownerQuotaBytes = std::uint64_t{1024} * 1024 * 1024;
    // An unfinished resumable upload lives this long; expired ones are dropped on this period.
    std::chrono::seconds uploadSessionLifetime{24 * 60 * 60};
    std::chrono::seconds uploadSweepInterval{10 * 60};
};

struct ServerConfig {
    std::string host;
    std::uint16_t port = 0; // 0 picks a free port; the log names the one bound
    std::filesystem::path dataDir;
    std::optional<std::string> seed;
    std::string demoPassword;
    bool dev = false;                     // development-only routes and helpers
    std::vector<std::string> corsOrigins; // in addition to the built-in ones
    ServerLimits limits;
    AccountPolicy accounts;
    PushPolicy push;
    std::optional<std::filesystem::path> secretFile; // upload-token key; made in the data dir when unset
    std::optional<std::filesystem::path> releaseDir; // the release the feed announces, when there is one
    std::optional<std::filesystem::path> signingKey; // minisign secret key signing the release's packages
    std::optional<std::filesystem::path> fontDir;    // the fonts served at the font base URL, when set
    std::optional<std::filesystem::path> logFile;    // standard error when unset
    std::size_t logMaxBytes = 64 * 1024 * 1024;      // then the file rotates to FILE.1
};

} // namespace lumivale::server
