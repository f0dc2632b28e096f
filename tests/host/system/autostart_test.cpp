/*
 * Checks starting at login on two levels: how a command list becomes a quoted Exec value or a
 * Windows command line, and how the enable, is_enabled and disable commands act on a desktop entry
 * file. The facility tests point XDG_CONFIG_HOME at a temporary folder before they run a command
 * and unset it at the end, so the entry is written there and not in the user's own configuration.
 */
#include "commandcall.h"
#include "facilities/autostart.h"
#include "facilities/autostartentry.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Two rounds of escaping add up: quoting turns $ into \$, and the entry file's string rules then
// double the backslash, giving \\$. A literal backslash therefore ends up as four. A percent sign
// is doubled because it starts a field code in Exec. The program is quoted even when it has no
// special characters, but an argument is quoted when it has a space or is empty, so --flag1 stays
// bare.
TEST(AutostartEntryTest, ExecValueQuotesTheProgramAndEscapesReservedCharacters) {
    const struct {
        QStringList command;
        QString expected;
    } cases[] = {
        {{"/opt/lumivale/岚讯", "--flag1", "--flag2"}, R"("/opt/lumivale/岚讯" --flag1 --flag2)"},
        {{"/home/a b/app", "--flag1"}, R"("/home/a b/app" --flag1)"},
        {{"/opt/$HOME/`x`/app"}, R"("/opt/\\$HOME/\\`x\\`/app")"},
        {{R"(/opt/say "hi"/app)"}, R"("/opt/say \\"hi\\"/app")"},
        {{R"(/opt/back\slash/app)"}, R"("/opt/back\\\\slash/app")"},
        {{"/opt/100%/app", "50%"}, R"("/opt/100%%/app" 50%%)"},
        {{"/app", "two words", ""}, R"("/app" "two words" "")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutostartEntry::execValue(c.command), c.expected) << c.command.join(' ').toStdString();
}

// The expected text differs by platform because slashes become backslashes on Windows and stay as
// they are elsewhere.
TEST(AutostartEntryTest, WindowsCommandLineQuotesTheProgram) {
    EXPECT_EQ(AutostartEntry::windowsCommandLine({"C:/Program Files/岚讯/岚讯.exe", "--flag1", "--flag2"}),
#ifdef Q_OS_WIN
              R"("C:\Program Files\岚讯\岚讯.exe" --flag1 --flag2)"
#else
              R"("C:/Program Files/岚讯/岚讯.exe" --flag1 --flag2)"
#endif
    );
}

TEST(AutostartFacilityTest, EnableWritesTheEntryAndDisableRemovesIt) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    CommandRouter router;
    registerAutostartFacility(router);
    const QString entryPath = config.path() + "/autostart/Lumivale.desktop";
    // This must hold before the commands run: a mismatch ends the test here, before enable or
    // disable can touch an entry in some other folder.
    ASSERT_EQ(autostartEntryPath(), entryPath);

    EXPECT_EQ(callCommand(router, "autostart|is_enabled").value, QJsonValue(false));
    ASSERT_TRUE(callCommand(router, "autostart|enable").ok);
    EXPECT_EQ(callCommand(router, "autostart|is_enabled").value, QJsonValue(true));
    QFile entry(entryPath);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split('\n');
    EXPECT_EQ(lines.first(), "[Desktop Entry]");
    EXPECT_TRUE(lines.contains("Type=Application"));
    EXPECT_TRUE(lines.contains("Name=Lumivale"));
    // The entry starts the running program, which here is the test binary. QStringList::contains
    // compares whole lines, so extra or missing flags fail too.
    EXPECT_TRUE(lines.contains("Exec=\"" + QCoreApplication::applicationFilePath() + "\" --flag1 --flag2"))
        << lines.join('\n').toStdString();

    ASSERT_TRUE(callCommand(router, "autostart|enable").ok) << "enabling twice rewrites the entry";
    ASSERT_TRUE(callCommand(router, "autostart|disable").ok);
    EXPECT_FALSE(QFile::exists(entryPath));
    EXPECT_EQ(callCommand(router, "autostart|is_enabled").value, QJsonValue(false));
    EXPECT_TRUE(callCommand(router, "autostart|disable").ok) << "disabling when disabled is no error";
    qunsetenv("XDG_CONFIG_HOME");
}

TEST(AutostartFacilityTest, EnableFailsWhereTheEntryCannotBeWritten) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QFile blocker(config.filePath("autostart")); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // With the name taken by a plain file, the folder cannot be created. This also works when the
    // tests run as root, whom permission bits would not stop.
    blocker.close();
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    CommandRouter router;
    registerAutostartFacility(router);
    const CommandResult result = callCommand(router, "autostart|enable");
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.startsWith("failed to write " + autostartEntryPath()))
        << result.error.toStdString();
    EXPECT_EQ(callCommand(router, "autostart|is_enabled").value, QJsonValue(false));
    qunsetenv("XDG_CONFIG_HOME");
}
