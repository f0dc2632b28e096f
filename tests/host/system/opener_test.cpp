/*
 * Sends opener and shell commands through a CommandRouter and checks what reaches the desktop by
 * reading the log of a recording xdg-open. The recorder lasts for the suite and its log is cleared
 * before each test, while the directory with the files to open is new for each test. The recorder
 * runs as a separate process, so the tests poll its log instead of reading it once after a call.
 * One test shows that refused requests leave no trace there, the other that accepted ones arrive
 * with the exact address.
 */
#include "commandcall.h"
#include "facilities/opener.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
// The desktop's opener is xdg-open; a recording one earlier on PATH shows what the system was
// asked to open. It stays for the whole run: the system remembers the opener it found first.
class DesktopOpenerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        recorder = new QTemporaryDir;
        QFile script(recorder->filePath("xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script appends one line per call, so the number of lines is the number of opens and
        // their order is the order in which the recorder ran.
        script.write(("#!/bin/sh\nprintf '%s\\n' \"$1\" >> " + recorder->filePath("opened") + "\n").toUtf8());
        script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        // The old PATH stays behind the recorder's directory, so other programs are still found.
        qputenv("PATH", (recorder->path() + ":" + qgetenv("PATH")).toUtf8());
    }
    static void TearDownTestSuite() { delete recorder; }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Both tests count log lines from zero, so entries of an earlier test must go. On the
        // first test there is no log yet and the failed removal does no harm.
        QFile::remove(recorder->filePath("opened"));
        writeFile("notes.txt", "text", false);
        // If this script is ever executed it leaves the file "ran", which shows a direct run that
        // the recorder would not see.
        writeFile("tool.sh", "#!/bin/sh\ntouch " + dir.filePath("ran") + "\n", true);
        // Written without the execute bit, yet expected to be refused as a program: the permission
        // alone cannot decide what counts as one.
        writeFile("launcher.desktop", "[Desktop Entry]\nExec=sh\n", false);
        registerShellFacility(router);
        registerOpenerFacility(router);
    }
    // A failed ASSERT here returns from this helper only; the calling SetUp goes on.
    void writeFile(const QString& name, const QString& text, bool executable) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner |
                            (executable ? QFile::ExeOwner : QFile::Permissions()));
    }
    // A log that does not exist yet means nothing was opened, so the list is empty. Skipping empty
    // parts drops the piece after the last newline; otherwise the size would be one too high.
    QStringList opened() {
        QFile file(recorder->filePath("opened"));
        return file.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                   : QStringList();
    }
    // Waits until the recorder has seen `count` addresses.
    QStringList openedWhen(qsizetype count) {
        QElapsedTimer clock;
        clock.start();
        // After ten seconds the loop gives up and the caller gets what is there, so a missing open
        // fails a comparison instead of hanging the run. Events are processed between polls so
        // that work queued on this thread can go on.
        while (opened().size() < count && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return opened();
    }

    // Shared by the suite's tests; SetUpTestSuite creates it and TearDownTestSuite deletes it,
    // which also removes the directory with script and log.
    inline static QTemporaryDir* recorder = nullptr;
    QTemporaryDir dir;
    CommandRouter router;
};
} // namespace

TEST_F(DesktopOpenerTest, RefusesProgramsAndWhatIsNotAnAddress) {
    const QString tool = dir.filePath("tool.sh");
    // Each error is a fragment looked up in the full message. The same tool.sh is refused for two
    // reasons: as a bare path it has no scheme, as a file address it is a program. The drive
    // letter in the Windows path must not pass for a scheme.
    const struct {
        const char* command;
        QJsonObject args;
        QString error;
    } cases[] = {
        {"opener|open_url", {{"url", tool}}, "not an address with a scheme"},
        {"opener|open_url", {{"url", "C:\\Windows\\System32\\calc.exe"}}, "not an address with a scheme"},
        {"opener|open_url", {{"url", "sh -c 'touch x'"}}, "not an address with a scheme"},
        {"opener|open_url",
         {{"url", QUrl::fromLocalFile(tool).toString()}},
         "opening a program is not allowed"},
        {"opener|open_url",
         {{"url", QUrl::fromLocalFile(dir.filePath("launcher.desktop")).toString()}},
         "opening a program is not allowed"},
        {"opener|open_url",
         {{"url", "https://lumivale.chat"}, {"with", "/bin/sh"}},
         "opening with a named program"},
        {"opener|open_path", {{"path", tool}}, "opening a program is not allowed"},
        {"opener|open_path",
         {{"path", dir.filePath("notes.txt")}, {"with", "sh"}},
         "opening with a named program"},
        {"opener|open_path", {{"path", dir.filePath("missing.txt")}}, "no such file or directory"},
        {"opener|reveal_item_in_dir", {{"path", dir.filePath("missing.txt")}}, "no such file or directory"},
        {"shell|open",
         {{"path", QUrl::fromLocalFile(dir.filePath("notes.txt")).toString()}},
         "the shell opens web"},
        {"shell|open", {{"path", "cursor://anysphere.cursor-deeplink/mcp/install"}}, "the shell opens web"},
        {"shell|open", {{"path", tool}}, "not an address with a scheme"},
    };
    for (const auto& c : cases) {
        const CommandResult result = callCommand(router, c.command, c.args);
        EXPECT_FALSE(result.ok) << c.command << " " << QJsonDocument(c.args).toJson().toStdString();
        EXPECT_TRUE(result.error.contains(c.error)) << result.error.toStdString();
    }
    // One allowed address after them: had any refused one reached the system, it would be first.
    ASSERT_TRUE(callCommand(router, "opener|open_url", {{"url", "https://lumivale.chat/"}}).ok);
    EXPECT_EQ(openedWhen(1), QStringList{"https://lumivale.chat/"});
    // Complements the log check: it would catch tool.sh having been run directly instead of handed
    // to the opener.
    EXPECT_FALSE(QFile::exists(dir.filePath("ran")));
}

TEST_F(DesktopOpenerTest, OpensAddressesFilesAndFoldersWithTheSystem) {
    // The address form of the file is expected for open_path too, although that command is given a
    // plain path.
    const QString notes = QUrl::fromLocalFile(dir.filePath("notes.txt")).toString();
    const struct {
        const char* command;
        QJsonObject args;
        QString expected;
    } cases[] = {
        {"opener|open_url", {{"url", "https://lumivale.chat/path?q=1"}}, "https://lumivale.chat/path?q=1"},
        {"opener|open_url", {{"url", "mailto:alice@demo.lumivale"}}, "mailto:alice@demo.lumivale"},
        {"opener|open_url",
         {{"url", "cursor://anysphere.cursor-deeplink/mcp/install?name=lumivale"}},
         "cursor://anysphere.cursor-deeplink/mcp/install?name=lumivale"},
        {"opener|open_url", {{"url", notes}}, notes},
        {"shell|open", {{"path", "https://example.com/a"}}, "https://example.com/a"},
        {"opener|open_path", {{"path", dir.filePath("notes.txt")}}, notes},
        // Without a file manager on the bus to select it, the item's folder is opened.
        {"opener|reveal_item_in_dir",
         {{"path", dir.filePath("notes.txt")}},
         QUrl::fromLocalFile(dir.path()).toString()},
    };
    // The log is not cleared between cases, so the count runs on: after the third case it must
    // hold exactly three lines, the last being the third address.
    qsizetype count = 0;
    for (const auto& c : cases) {
        const CommandResult result = callCommand(router, c.command, c.args);
        ASSERT_TRUE(result.ok) << c.command << ": " << result.error.toStdString();
        // Waiting for each open before sending the next keeps the log in case order, since the
        // recorder processes could otherwise overtake each other.
        const QStringList seen = openedWhen(++count);
        // Fatal, because one lost or doubled open would put the count wrong for the cases after
        // it.
        ASSERT_EQ(seen.size(), count) << c.command;
        EXPECT_EQ(seen.last(), c.expected) << c.command;
    }
}
