/*
 * Runs the server binary as a child process and follows it through its log and exit status. The
 * constructor spawns it and polls the log for the port while watching for an early exit; stop then
 * signals it and waits. The static runToExit uses the same spawn and waitForExit for runs that are
 * expected to end by themselves. A positive m_pid means there is a child to stop, and it returns
 * to -1 once that child has been dealt with.
 */
#include "support/server_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lumivale::test {

namespace {

using namespace std::chrono_literals;

// Forks and executes the service with its output appended to `output`.
pid_t spawn(const std::vector<std::string>& args, const std::filesystem::path& output) {
    // execv needs writable strings and a closing null pointer. The copies own the text, and all of
    // it is built before fork, since the child of a threaded process should not allocate memory
    // before exec.
    std::vector<char*> argv;
    std::string binary = LUMIVALE_SERVER_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copies(args);
    for (auto& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    // O_CLOEXEC closes this descriptor on exec, but the dup2 copies do not inherit the flag, so
    // the child's output and error stay open.
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (out < 0)
        throw std::runtime_error("cannot open " + output.string());
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit avoids running the exit handlers and flushing the
        // buffers copied from the test process.
        _exit(127);
    }
    // Closed before the fork result is checked, so a failed fork leaks no descriptor.
    close(out);
    if (pid < 0)
        throw std::runtime_error("cannot fork");
    return pid;
}

// Waits up to `timeout` for the child; answers its exit code, or -signal when a signal ended it.
std::optional<int> waitForExit(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        // WNOHANG answers 0 while the child runs. Once it returns the pid the child is reaped, and
        // that pid must not be waited for or signalled again.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // An exit with 1 gives 1; a death by SIGKILL gives -9.
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        if (done < 0 && errno != EINTR)
            throw std::runtime_error("waitpid failed");
        // Tested after the poll, so even a zero timeout checks the child once.
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(10ms);
    }
}

} // namespace

// A file that cannot be opened reads as empty text.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ServerProcess::ServerProcess(const std::filesystem::path& dataDir, const std::filesystem::path& logFile,
                             const std::vector<std::string>& extraArgs) {
    // Port 0 lets the system choose a free port, which is then learned from the log.
    std::vector<std::string> args{"--listen", "127.0.0.1:0", "--data-dir", dataDir.string()};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    // The log may hold earlier runs. Searching from its old size keeps their "listening on" lines,
    // with outdated ports, from matching.
    const auto logStart = std::filesystem::exists(logFile) ? std::filesystem::file_size(logFile) : 0;
    m_pid = spawn(args, logFile);

    static const std::regex listening(R"(listening on 127\.0\.0\.1:(\d+))");
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto log = readFile(logFile).substr(logStart);
        if (std::smatch match; std::regex_search(log, match, listening)) {
            m_port = static_cast<std::uint16_t>(std::stoi(match[1]));
            return;
        }
        // Fails at once with the log text instead of waiting out the start timeout. The child is
        // already reaped here, so m_pid is cleared.
        if (const auto code = waitForExit(m_pid, 0ms)) {
            m_pid = -1;
            throw std::runtime_error("the service exited with " + std::to_string(*code) + " at start:\n" +
                                     log);
        }
        std::this_thread::sleep_for(20ms);
    }
    // The destructor does not run when a constructor throws, so the child must be killed here.
    stop(SIGKILL);
    throw std::runtime_error("the service did not start listening in time");
}

ServerProcess::~ServerProcess() {
    if (m_pid > 0)
        stop(SIGKILL);
}

std::optional<int> ServerProcess::stop(int signal, std::chrono::seconds timeout) {
    if (m_pid <= 0)
        throw std::logic_error("the service is not running");
    kill(m_pid, signal);
    auto code = waitForExit(m_pid, timeout);
    // The code stays empty after the forced kill, so the caller can tell it from an exit in time.
    // The second wait reaps the killed child.
    if (!code) {
        kill(m_pid, SIGKILL);
        waitForExit(m_pid, 10s);
    }
    m_pid = -1;
    return code;
}

int serveOnce(const std::filesystem::path& dataDir, const std::filesystem::path& logFile,
              const std::vector<std::string>& extraArgs) {
    // The constructor returns only once the port is known, so the request can go out at once. If
    // the check throws, the destructor kills the child.
    ServerProcess server(dataDir, logFile, extraArgs);
    const auto health = server.client().get("/api/res/system/constant");
    if (health.status != 200)
        throw std::runtime_error("the service answered its health check with " +
                                 std::to_string(health.status));
    // A child that ignored SIGTERM gives -9, which cannot pass for a clean 0.
    return server.stop(SIGTERM).value_or(-SIGKILL);
}

std::pair<int, std::string> ServerProcess::runToExit(const std::vector<std::string>& args) {
    // mkstemp creates the file and writes its name over the X characters. The descriptor is not
    // needed, since spawn opens the file by name.
    char pattern[] = "/tmp/lumivale-test-output-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0)
        throw std::runtime_error("cannot create a temporary file");
    close(fd);
    const pid_t pid = spawn(args, pattern);
    const auto code = waitForExit(pid, 10s);
    if (!code) {
        kill(pid, SIGKILL);
        waitForExit(pid, 10s);
    }
    auto output = readFile(pattern);
    std::filesystem::remove(pattern);
    return {code.value_or(-SIGKILL), std::move(output)};
}

} // namespace lumivale::test
