/*
 * Runs the file commands through a router, as a page call would, on real files in a temporary
 * directory. Two kinds of outcome are kept apart: the path checks succeed with true or false,
 * while the scan and badly formed arguments reject with an exact error text.
 */
#include "commandcall.h"
#include "desktops/commands/filecommands.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class FileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The commands are tied to `context`, which is declared before the router and so is
        // destroyed after it.
        registerFileCommands(router, &context);
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const QString& relative) const { return dir.filePath(relative); }
    // Creates missing parent folders first, so a test can name a nested file directly.
    void writeFile(const QString& relative, qint64 size) {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    }
    CommandResult call(const QString& command, const QString& target) {
        return callCommand(router, command, {{"path", target}});
    }

    QObject context;
    CommandRouter router;
    QTemporaryDir dir;
};
} // namespace

TEST_F(FileCommandsTest, PathChecksAnswerTrueOrFalseAndNeverFail) {
    writeFile("file.txt", 3);
    QDir().mkdir(path("folder"));
    // One link has a target and the other has none. Existence is judged by the target, so
    // "dangling" counts as missing.
    QFile::link(path("file.txt"), path("link-to-file"));
    QFile::link(path("gone"), path("dangling"));
    // The rows run in order and change the directory. The link is removed before file.txt, and the
    // last row still answers true, which shows that removing a link leaves its target alone.
    const struct {
        const char* command;
        const char* target;
        bool expected;
    } cases[] = {
        {"exist_file", "file.txt", true},       {"exist_file", "folder", true},
        {"exist_file", "link-to-file", true},   {"exist_file", "dangling", false},
        {"exist_file", "missing/child", false}, {"mkdir_file", "new-folder", true},
        {"mkdir_file", "folder", false},        {"mkdir_file", "no/parent", false},
        {"remove_file", "folder", false},       {"remove_file", "missing.txt", false},
        {"remove_file", "link-to-file", true},  {"remove_file", "file.txt", true},
    };
    for (const auto& c : cases) {
        const CommandResult result = call(c.command, path(c.target));
        // A negative answer is still a successful call; only the value is false.
        ASSERT_TRUE(result.ok) << c.command << " " << c.target;
        EXPECT_EQ(result.value, QJsonValue(c.expected)) << c.command << " " << c.target;
    }
    EXPECT_TRUE(QFileInfo(path("new-folder")).isDir());
    EXPECT_TRUE(QFileInfo(path("folder")).isDir()) << "remove_file must leave directories alone";
    EXPECT_FALSE(QFileInfo::exists(path("file.txt")));
    // Creating "no/parent" must not leave the missing parent behind either.
    EXPECT_FALSE(QFileInfo::exists(path("no")));
}

TEST_F(FileCommandsTest, ScanCountsFilesAndDirectoriesBelowInExactKeyOrder) {
    writeFile("a.bin", 1000);
    writeFile("sub/b.bin", 24);
    writeFile("sub/deeper/c.bin", 0);
    QDir().mkpath(path("empty"));
    // The total is 1000 + 24 + 0, and another 1000 through the file link, so 2024 bytes in 4
    // files. The directories are sub, sub/deeper and empty; neither the scanned root nor the link
    // back to it is counted.
    QFile::link(path("a.bin"), path("sub/link-to-a"));        // a file through a link counts
    QFile::link(dir.path(), path("sub/deeper/loop-to-root")); // a link to an ancestor must not loop
    const CommandResult result = call("scan_dir_stats", dir.path());
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    // Compared as text because the key order matters here: a QJsonObject would sort the keys and
    // put dir_count first.
    EXPECT_EQ(result.toJsonText(), R"({"total_size":2024,"file_count":4,"dir_count":3})");
}

TEST_F(FileCommandsTest, ScanRejectsWithTheFirstFailure) {
    writeFile("plain.txt", 1);
    QDir().mkpath(path("empty"));
    QDir().mkpath(path("broken"));
    // The link's target does not exist, so asking for its metadata fails and the whole scan is
    // rejected instead of skipping the entry.
    QFile::link(path("nowhere"), path("broken/dangling"));
    const struct {
        QString target;
        QString error; // empty: success with zero counts
    } cases[] = {
        {path("empty"), ""},
        {path("missing"), "路径不存在"},
        {path("plain.txt"), "路径不是目录"},
        {path("broken"), "获取文件元数据失败: No such file or directory"},
    };
    for (const auto& c : cases) {
        const CommandResult result = call("scan_dir_stats", c.target);
        if (c.error.isEmpty()) {
            ASSERT_TRUE(result.ok) << result.error.toStdString();
            // An empty directory is a success with zeros, unlike a missing one.
            EXPECT_EQ(result.toJsonText(), R"({"total_size":0,"file_count":0,"dir_count":0})");
        } else {
            EXPECT_FALSE(result.ok) << c.target.toStdString();
            EXPECT_EQ(result.error, c.error);
        }
    }
}

TEST_F(FileCommandsTest, BadArgumentsNameTheCommandAndTheArgument) {
    // A null argument is reported like an absent one, as a missing key, while a number is present
    // but of the wrong type and gets its own message.
    const struct {
        const char* command;
        QJsonObject args;
        const char* error;
    } cases[] = {
        {"exist_file",
         {},
         "invalid args `path` for command `exist_file`: command exist_file missing required key path"},
        {"scan_dir_stats",
         {{"path", 5}},
         "invalid args `path` for command `scan_dir_stats`: expected a string"},
        {"mkdir_file",
         {{"path", QJsonValue::Null}},
         "invalid args `path` for command `mkdir_file`: command mkdir_file missing required key path"},
    };
    for (const auto& c : cases) {
        // Calls the router directly because the fixture's helper always sends a string path.
        const CommandResult result = callCommand(router, c.command, c.args);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, c.error);
    }
}
