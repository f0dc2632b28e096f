// Starting and stopping the program: stop signals end it cleanly, and bad command lines or an
// unusable address or data directory end it at once with a clear line.
#include "support/server_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

using namespace lumivale::test;

namespace {

// Runs the server binary as a child process and judges it from outside, by exit code and written
// text. Runs that should come up use a ServerProcess object, which gives a client, the port and
// stop(); runs that should end by themselves use runToExit, which returns code and output
// together. The codes tell the outcomes apart: 0 for a requested stop or help, 1 for a failed
// start, 2 for a bad command line.
class StopSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(StopSignalTest, EndsWithExitCodeZero) {
    TempDir dir;
    ServerProcess server(dir.path() / "data", dir.path() / "server.log");
    // A served request proves the server is up before the signal goes out, so the exit code is
    // that of a running server.
    ASSERT_EQ(server.client().get("/api/res/system/constant").status, 200);

    EXPECT_EQ(server.stop(GetParam()), 0);
    // Read after stop() has returned the exit code, when the process has written its last line.
    EXPECT_NE(readFile(dir.path() / "server.log").find("stopped"), std::string::npos);
}

// sigabbrev_np is a GNU extension that gives "TERM" for SIGTERM, which fits gtest's rule of plain
// letters and digits in test names.
INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// `name` becomes the test's suffix, so it must be unique and without spaces or dashes.
struct BadCommandLine {
    std::string name;
    std::vector<std::string> args;
    std::string messagePart;
};

class BadCommandLineTest : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P(BadCommandLineTest, ExitsWithUsage) {
    const auto [code, output] = ServerProcess::runToExit(GetParam().args);

    EXPECT_EQ(code, 2);
    EXPECT_NE(output.find(GetParam().messagePart), std::string::npos) << output;
    EXPECT_NE(output.find("usage: lumivale-server"), std::string::npos) << output;
}

// Each case has one defect, so the message can be tied to it: 65536 is one above the highest port,
// and MissingValue ends right after the option's name.
INSTANTIATE_TEST_SUITE_P(
    Args, BadCommandLineTest,
    ::testing::Values(
        BadCommandLine{"NoListen", {"--data-dir", "/tmp/x"}, "--listen is required"},
        BadCommandLine{"NoDataDir", {"--listen", "127.0.0.1:0"}, "--data-dir is required"},
        BadCommandLine{"PortTooBig", {"--listen", "127.0.0.1:65536", "--data-dir", "/tmp/x"}, "bad port"},
        BadCommandLine{
            "NoPort", {"--listen", "127.0.0.1", "--data-dir", "/tmp/x"}, "--listen wants HOST:PORT"},
        BadCommandLine{"UnknownSeed",
                       {"--listen", "127.0.0.1:0", "--data-dir", "/tmp/x", "--seed", "prod"},
                       "--seed knows only 'demo'"},
        BadCommandLine{
            "OriginWithPath",
            {"--listen", "127.0.0.1:0", "--data-dir", "/tmp/x", "--cors-origin", "https://a.example/"},
            "--cors-origin wants scheme://host[:port]"},
        BadCommandLine{"MissingValue", {"--listen", "127.0.0.1:0", "--data-dir"}, "--data-dir needs a value"},
        BadCommandLine{"UnknownOption",
                       {"--listen", "127.0.0.1:0", "--data-dir", "/tmp/x", "--verbose"},
                       "unknown option '--verbose'"}),
    [](const auto& info) { return info.param.name; });

TEST(StartFailureTest, AddressInUseEndsWithExitCodeOne) {
    TempDir dir;
    ServerProcess first(dir.path() / "first", dir.path() / "first.log");

    // The second server gets its own data directory, so the port is all the two compete for.
    const auto [code, output] =
        ServerProcess::runToExit({"--listen", "127.0.0.1:" + std::to_string(first.port()), "--data-dir",
                                  (dir.path() / "second").string()});

    EXPECT_EQ(code, 1);
    EXPECT_NE(output.find("ERROR"), std::string::npos) << output;
    EXPECT_EQ(first.client().get("/api/res/system/constant").status, 200);
}

TEST(StartFailureTest, UnusableDataDirectoryEndsWithExitCodeOne) {
    TempDir dir;
    // The temporary stream closes at the semicolon, so the file exists before the server starts. A
    // plain file as parent makes creating "a-file/data" fail whatever the user's rights.
    std::ofstream(dir.path() / "a-file") << "not a directory";

    const auto [code, output] = ServerProcess::runToExit(
        {"--listen", "127.0.0.1:0", "--data-dir", (dir.path() / "a-file" / "data").string()});

    EXPECT_EQ(code, 1);
    EXPECT_NE(output.find("cannot create the data directory"), std::string::npos) << output;
}

TEST(HelpTest, PrintsUsageAndExitsZero) {
    const auto [code, output] = ServerProcess::runToExit({"--help"});

    EXPECT_EQ(code, 0);
    EXPECT_NE(output.find("--cors-origin ORIGIN"), std::string::npos) << output;
}

} // namespace
