/*
 * Checks the file commands on a temporary folder: reading as a byte list or as text, the size
 * limit on both, and what exists, stat and lstat say about files, folders and links. The tests
 * create the files themselves, then send a path through the router and look at the JSON value or
 * the error. Errors are expected to name the cause, such as the path that failed or the limit that
 * was passed.
 */
#include "commandcall.h"
#include "facilities/fs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class FsFacilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        registerFsFacility(router, &context);
    }
    QString path(const QString& relative) const { return dir.filePath(relative); }
    // The file is closed when the helper returns, so its bytes are on hand before a command reads
    // it. ASSERT here leaves the helper and not the calling test.
    void writeFile(const QString& relative, const QByteArray& bytes) {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    CommandResult call(const QString& command, const QString& target) {
        return callCommand(router, command, {{"path", target}});
    }

    QObject context;
    CommandRouter router;
    QTemporaryDir dir;
};
} // namespace

TEST_F(FsFacilityTest, ReadsFilesAsBytesAndText) {
    // The length is passed because the data starts with a zero byte, at which a plain C string
    // would end. The bytes from 0x80 up check that they come out as 128 to 255 and not as negative
    // numbers.
    const QByteArray bytes("\x00\x7f\x80\xff"
                           "\xe5\xb2\x9a",
                           7);
    writeFile("binary.bin", bytes);
    writeFile("text.txt", "岚讯 hello\n");
    writeFile("empty", {});

    const CommandResult binary = call("fs|read_file", path("binary.bin"));
    ASSERT_TRUE(binary.ok) << binary.error.toStdString();
    EXPECT_EQ(binary.value, QJsonValue(QJsonArray{0, 127, 128, 255, 0xe5, 0xb2, 0x9a}));

    const CommandResult text = call("fs|read_text_file", path("text.txt"));
    ASSERT_TRUE(text.ok) << text.error.toStdString();
    EXPECT_EQ(text.value.toString(), QString::fromUtf8("岚讯 hello\n"));

    const CommandResult empty = call("fs|read_file", path("empty"));
    ASSERT_TRUE(empty.ok);
    // An empty file is a success with an empty list, neither null nor an error.
    EXPECT_EQ(empty.value, QJsonValue(QJsonArray{}));
}

TEST_F(FsFacilityTest, ReadFailuresNameTheCause) {
    QDir().mkdir(path("folder"));
    QFile huge(path("huge.bin"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte over the limit is the smallest size that must be refused.
    ASSERT_TRUE(huge.resize(FsFacility::kReadLimit + 1)); // sparse: no disk space used
    huge.close();
    // The big file appears under both read commands because the limit applies to text as well as
    // to bytes. The messages are matched in part, so a row can pin just the words that matter.
    const struct {
        const char* command;
        QString target;
        QString error;
    } cases[] = {
        {"fs|read_file", path("missing.bin"), "failed to open " + path("missing.bin")},
        {"fs|read_file", path("folder"), "is a directory"},
        {"fs|read_file", path("huge.bin"),
         QString("larger than the read limit of %1 bytes").arg(FsFacility::kReadLimit)},
        {"fs|read_text_file", path("huge.bin"), "larger than the read limit"},
    };
    for (const auto& c : cases) {
        const CommandResult result = call(c.command, c.target);
        EXPECT_FALSE(result.ok) << c.command << " " << c.target.toStdString();
        EXPECT_TRUE(result.error.contains(c.error)) << result.error.toStdString();
    }
}

TEST_F(FsFacilityTest, TheReadLimitAdmitsFilesUpToItsSize) {
    // A second router is needed because the fixture's own was registered with the default limit. A
    // limit of 4 makes the boundary cheap to test: four bytes are read, five are refused.
    CommandRouter limited;
    registerFsFacility(limited, &context, 4);
    writeFile("four", "1234");
    writeFile("five", "12345");
    const CommandResult four = callCommand(limited, "fs|read_file", {{"path", path("four")}});
    ASSERT_TRUE(four.ok) << four.error.toStdString();
    EXPECT_EQ(four.value.toArray().size(), 4);
    const CommandResult five = callCommand(limited, "fs|read_text_file", {{"path", path("five")}});
    EXPECT_FALSE(five.ok);
    EXPECT_EQ(five.error, "file " + path("five") + " is larger than the read limit of 4 bytes");
}

TEST_F(FsFacilityTest, ExistsAndStatDescribeFilesFoldersAndLinks) {
    writeFile("file.txt", "12345");
    QDir().mkdir(path("folder"));
    QFile::link(path("file.txt"), path("link"));
    // The target is not created, so this link leads nowhere. The exists command follows links and
    // therefore answers false for it, though the link itself is there.
    QFile::link(path("gone"), path("dangling"));

    const struct {
        const char* target;
        bool exists;
    } existence[] = {
        {"file.txt", true}, {"folder", true}, {"link", true}, {"dangling", false}, {"missing", false}};
    for (const auto& c : existence)
        EXPECT_EQ(call("fs|exists", path(c.target)).value, QJsonValue(c.exists)) << c.target;

    // stat follows the link, so it reports a file of 5 bytes, yet it still marks the path as a
    // symlink. lstat describes the link itself, which is neither file nor folder. A size of -1
    // means it is not compared, since the size of a folder or link depends on the file system.
    const struct {
        const char* command;
        const char* target;
        bool isFile, isDirectory, isSymlink;
        double size;
    } stats[] = {
        {"fs|stat", "file.txt", true, false, false, 5},
        {"fs|stat", "folder", false, true, false, -1},
        {"fs|stat", "link", true, false, true, 5},
        {"fs|lstat", "link", false, false, true, -1},
    };
    for (const auto& c : stats) {
        const CommandResult result = call(c.command, path(c.target));
        ASSERT_TRUE(result.ok) << c.command << " " << c.target << ": " << result.error.toStdString();
        const QJsonObject stat = result.value.toObject();
        EXPECT_EQ(stat["isFile"].toBool(), c.isFile) << c.command << " " << c.target;
        EXPECT_EQ(stat["isDirectory"].toBool(), c.isDirectory) << c.command << " " << c.target;
        EXPECT_EQ(stat["isSymlink"].toBool(), c.isSymlink) << c.command << " " << c.target;
        if (c.size >= 0)
            EXPECT_EQ(stat["size"].toDouble(), c.size) << c.target;
    }
    const double mtime = call("fs|stat", path("file.txt")).value.toObject()["mtime"].toDouble();
    // The time is in milliseconds since the epoch. The minute of tolerance allows for a slow run,
    // while a value in seconds would miss it by far.
    EXPECT_LE(std::abs(mtime - double(QDateTime::currentMSecsSinceEpoch())), 60000.0);

    // Unlike exists, which answers false for a missing path, stat fails.
    const CommandResult missing = call("fs|stat", path("missing"));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.contains("no such file or directory")) << missing.error.toStdString();
}
