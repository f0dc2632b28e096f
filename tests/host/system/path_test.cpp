/*
 * Exercises the path commands through a CommandRouter with tables of inputs and expected answers.
 * Functions that work on the text alone use invented paths, while resolving and the directory
 * lookup are compared with the running process's own current, home and temporary directories.
 * Successful calls go through one fixture helper; the refusal test calls the router itself because
 * it needs the error.
 */
#include "commandcall.h"
#include "facilities/path.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace {
class PathFacilityTest : public ::testing::Test {
protected:
    void SetUp() override { registerPathFacility(router); }
    // Uses EXPECT, so a refused command is reported with its error and the caller's table still
    // runs to the end.
    QJsonValue answer(const QString& command, const QJsonObject& args) {
        const CommandResult result = callCommand(router, command, args);
        EXPECT_TRUE(result.ok) << command.toStdString() << ": " << result.error.toStdString();
        return result.value;
    }
    CommandRouter router;
};
} // namespace

TEST_F(PathFacilityTest, PathFunctionsOnTexts) {
    // In the first case "." is dropped, "b/.." cancels out, and the doubled and trailing slashes
    // vanish, leaving /a/c/d. A relative path keeps the ".." it cannot cancel: in a/../../b the
    // first one consumes "a" and the second stays. For the extension only the last dot of the
    // final name counts, and not one that starts the name.
    const struct {
        const char* command;
        const char* path;
        QJsonValue expected;
    } cases[] = {
        {"path|normalize", "/a/./b/../c//d/", "/a/c/d"},
        {"path|normalize", "a/../../b", "../b"},
        {"path|normalize", "", "."},
        {"path|basename", "/home/user/photo.tar.gz", "photo.tar.gz"},
        {"path|basename", "/home/user/folder/", "folder"},
        {"path|basename", "/", ""},
        {"path|dirname", "/home/user/photo.png", "/home/user"},
        {"path|dirname", "/top", "/"},
        {"path|dirname", "relative", "."},
        {"path|dirname", "/home/user/folder/", "/home/user"},
        {"path|extname", "/home/user/photo.tar.gz", "gz"},
        {"path|extname", "/home/user/.bashrc", ""},
        {"path|extname", "/home/user.d/README", ""},
        {"path|is_absolute", "/home", true},
        {"path|is_absolute", "home/user", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(answer(c.command, {{"path", c.path}}), c.expected) << c.command << " " << c.path;
}

TEST_F(PathFacilityTest, JoinAndResolveTakeTheLastAbsolutePart) {
    // An absolute part discards what came before it, and an empty part adds nothing: /data,
    // ../etc, "" and x give /data/../etc/x, normalized to /etc/x. Resolve differs from join in
    // that it puts the current directory in front when no part is absolute.
    const struct {
        const char* command;
        QJsonArray paths;
        QString expected;
    } cases[] = {
        {"path|join", {"/data", "downloads", "file.txt"}, "/data/downloads/file.txt"},
        {"path|join", {"/data", "../etc", "", "x"}, "/etc/x"},
        {"path|join", {"/data", "/other", "x"}, "/other/x"},
        {"path|join", {"a", "b"}, "a/b"},
        {"path|resolve", {"a", "b"}, QDir::currentPath() + "/a/b"},
        {"path|resolve", {"/root", "../tmp"}, "/tmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(answer(c.command, {{"paths", c.paths}}), QJsonValue(c.expected)) << c.command;
}

TEST_F(PathFacilityTest, DirectoriesArePerUserAndKeyedByTheIdentifier) {
    const QString home = QDir::homePath();
    // The three locations get distinct names under the home directory, so a command that ignored a
    // variable or mixed two of them up would return a different path.
    qputenv("XDG_DATA_HOME", (home + "/data-home").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/config-home").toUtf8());
    qputenv("XDG_CACHE_HOME", (home + "/cache-home").toUtf8());
    const struct {
        const char* directory;
        QString expected;
    } cases[] = {
        {"AppData", home + "/data-home/com.lumivale.chat"},
        {"AppLocalData", home + "/data-home/com.lumivale.chat"},
        {"AppConfig", home + "/config-home/com.lumivale.chat"},
        {"AppCache", home + "/cache-home/com.lumivale.chat"},
        {"Resource", QCoreApplication::applicationDirPath()},
        {"Home", home},
        {"Temp", QDir::tempPath()},
    };
    // EXPECT lets the loop finish whatever fails, so the variables are unset below and do not
    // reach later tests in this process.
    for (const auto& c : cases)
        EXPECT_EQ(answer("path|resolve_directory", {{"directory", c.directory}}), QJsonValue(c.expected))
            << c.directory;
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_CACHE_HOME");
}

TEST_F(PathFacilityTest, RefusesUnknownDirectoriesAndMissingArguments) {
    // The last case has one valid and one invalid element: a single number refuses the whole list
    // instead of being skipped.
    const struct {
        const char* command;
        QJsonObject args;
        const char* error;
    } cases[] = {
        {"path|resolve_directory", {{"directory", "Nowhere"}}, "unknown directory: Nowhere"},
        {"path|resolve_directory", {}, "missing required key directory"},
        {"path|basename", {{"path", 3}}, "expected a string"},
        {"path|join", {{"paths", QJsonArray{"a", 1}}}, "expected a list of strings"},
    };
    for (const auto& c : cases) {
        const CommandResult result = callCommand(router, c.command, c.args);
        EXPECT_FALSE(result.ok) << c.command;
        EXPECT_TRUE(result.error.contains(c.error)) << result.error.toStdString();
    }
}
