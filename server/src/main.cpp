/*
 * Starts the server from its command line and keeps the main thread waiting until a stop signal
 * arrives. Parsing yields either a configuration to run or a text and exit code to end with. An
 * exception while starting or stopping is logged and becomes a failing exit code.
 */
#include "app/command_line.h"
#include "app/server.h"
#include "log/logger.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <string_view>
#include <vector>

using namespace lumivale::server;

namespace {

std::optional<std::string> demoPasswordFromEnvironment() {
    const char* value = std::getenv("LUMIVALE_DEMO_PASSWORD");
    // A variable set to nothing counts as unset.
    return value && *value ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    auto parsed = parseCommandLine(args, demoPasswordFromEnvironment());
    if (const auto* exit = std::get_if<CommandLineExit>(&parsed)) {
        std::fputs(exit->text.c_str(), exit->code == 0 ? stdout : stderr);
        return exit->code;
    }

    // Block the stop signals before any worker thread exists, so only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a closed connection then returns an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        Server server(std::move(std::get<ServerConfig>(parsed)));
        server.start();
        int signal = 0;
        sigwait(&stopSignals, &signal);
        logging::info("stopping on {}", sigabbrev_np(signal));
        server.stop();
    } catch (const std::exception& e) {
        logging::error("{}", e.what());
        return EXIT_FAILURE;
    }
    logging::info("stopped");
    return EXIT_SUCCESS;
}
