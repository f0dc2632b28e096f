#pragma once

#include "support/http_client.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lumivale::test {

// The real `lumivale-server` binary run as a child on a free loopback port. Its standard output and
// error go to `logFile` (appended, so restarts add to one log); the port is read from its
// "listening on" line. A child still running at destruction is killed.
class ServerProcess {
public:
    static constexpr std::chrono::seconds kStartTimeout{20};

    ServerProcess(const std::filesystem::path& dataDir, const std::filesystem::path& logFile,
                  const std::vector<std::string>& extraArgs = {});
    ~ServerProcess();

    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    std::uint16_t port() const { return m_port; }
    pid_t pid() const { return m_pid; }
    HttpClient client() const { return HttpClient("127.0.0.1", m_port); }

    // Sends `signal` and waits for the exit; answers the exit code, or nothing when the child did not
    // exit by itself in time (it is then killed).
    std::optional<int> stop(int signal, std::chrono::seconds timeout = std::chrono::seconds(10));

    // Runs the binary with `args` to its end (for command-line errors); answers its exit code and output.
    static std::pair<int, std::string> runToExit(const std::vector<std::string>& args);

private:
    pid_t m_pid = -1;
    std::uint16_t m_port = 0;
};

// Starts the service, waits for its health answer and stops it with SIGTERM; answers the exit code.
// For tests about what a run leaves behind in the data directory.
int serveOnce(const std::filesystem::path& dataDir, const std::filesystem::path& logFile,
              const std::vector<std::string>& extraArgs = {});

// The whole text of a log file.
std::string readFile(const std::filesystem::path& file);

} // namespace lumivale::test
