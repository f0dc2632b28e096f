/*
 * Sends notifications to a real daemon and reads back what it showed, then checks the answers when
 * no service can be reached. The daemon runs a script for each notification, the script appends a
 * line to a file, and the tests poll that file. The script and the daemon's configuration must be
 * written before it starts, and the commands are registered once it is ready. The last test stands
 * outside the fixture because it needs the daemon to be absent.
 */
#include "commandcall.h"
#include "facilities/notification.h"
#include "sessiondaemon.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A real notification daemon (dunst) whose rule runs a script recording every notification it
// shows: application name, summary, body and icon.
class DesktopNotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The doubled backslash leaves \n for the shell's printf to turn into a line end.
        // Appending with >> keeps the earlier lines, so the file lists the notifications in the
        // order the scripts ran.
        writeText("record.sh", "#!/bin/sh\nprintf '%s|%s|%s|%s\\n' \"$1\" \"$2\" \"$3\" \"$4\" >> " +
                                   dir.filePath("shown") + "\n");
        // A script needs read permission as well as execute permission, because the interpreter
        // opens the file itself.
        QFile::setPermissions(dir.filePath("record.sh"), QFile::ReadOwner | QFile::ExeOwner);
        // The summary pattern * matches any title, so the rule applies to whatever the tests send.
        writeText("dunstrc",
                  "[record]\n    summary = \"*\"\n    script = \"" + dir.filePath("record.sh") + "\"\n");
        daemon = std::make_unique<SessionDaemon>("dunst", QStringList{"-config", dir.filePath("dunstrc")},
                                                 "org.freedesktop.Notifications");
        ASSERT_EQ(daemon->waitUntilReady(), QString());
        registerNotificationFacility(router, &context);
    }
    void writeText(const QString& name, const QString& text) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    // The lines the daemon recorded once `count` notifications were shown.
    QStringList shown(int count) {
        // Gives up after ten seconds and returns the lines it has, so the caller must check the
        // count itself.
        QElapsedTimer clock;
        clock.start();
        QStringList lines;
        while (lines.size() < count && clock.elapsed() < 10000) {
            // Events keep being handled during the wait, so Qt objects that rely on the event loop
            // go on working.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            // The file is opened afresh on each pass because it does not exist until the first
            // notification has been recorded.
            QFile file(dir.filePath("shown"));
            if (file.open(QIODevice::ReadOnly))
                lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        }
        return lines;
    }

    // Declared before the daemon, the folder is removed after the daemon object is destroyed, so
    // the script and configuration stay in place until then.
    QTemporaryDir dir;
    std::unique_ptr<SessionDaemon> daemon;
    QObject context;
    CommandRouter router;
};
} // namespace

// The same state comes in two forms: the first command answers a boolean, the other two the word
// "granted".
TEST_F(DesktopNotificationTest, PermissionIsGrantedWhileAServiceIsThere) {
    EXPECT_EQ(callCommand(router, "notification|is_permission_granted").value, QJsonValue(true));
    EXPECT_EQ(callCommand(router, "notification|permission_state").value, QJsonValue("granted"));
    EXPECT_EQ(callCommand(router, "notification|request_permission").value, QJsonValue("granted"));
}

TEST_F(DesktopNotificationTest, NotificationsReachTheDaemonWithTitleBodyAndIcon) {
    const QString avatar = dir.filePath("avatar.png");
    // What the picture shows does not matter, since the recorded line holds its path.
    QImage(8, 8, QImage::Format_RGB32).save(avatar);
    const struct {
        const char* command;
        QJsonObject args;
        QString expected;
    } cases[] = {
        {"notification|notify",
         {{"title", "alice"}, {"body", "晚上好"}, {"icon", avatar}, {"number", 1}},
         "岚讯|alice|晚上好|" + avatar},
        {"notification|show",
         {{"title", "bob"}, {"body", "消息通知"}, {"icon", "file://" + avatar}},
         "岚讯|bob|消息通知|" + avatar},
        // Remote pictures are not fetched: the program's own icon stands in.
        {"notification|notify",
         {{"title", "carol"}, {"body", "hi"}, {"icon", "http://127.0.0.1:9/oss/a.png"}},
         "岚讯|carol|hi|" + QCoreApplication::applicationDirPath() + "/icons/icon.png"},
    };
    for (const auto& c : cases) {
        const CommandResult result = callCommand(router, c.command, c.args);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
    }
    const QStringList lines = shown(3);
    // Stops here when lines are missing, because the loop below indexes three of them. It also
    // relies on the lines being in the order sent.
    ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i], cases[i].expected);
}

TEST_F(DesktopNotificationTest, ATitleIsRequired) {
    const CommandResult result = callCommand(router, "notification|notify", {{"body", "no title"}});
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains("missing required key title")) << result.error.toStdString();
}

TEST(NotificationWithoutServiceTest, PermissionIsDeniedAndShowingFails) {
    // No session bus at all: nothing could show a notification.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    QObject context;
    CommandRouter router;
    registerNotificationFacility(router, &context);
    EXPECT_EQ(callCommand(router, "notification|is_permission_granted").value, QJsonValue(false));
    EXPECT_EQ(callCommand(router, "notification|request_permission").value, QJsonValue("denied"));
    // The title is given, so the failure cannot come from the check for required arguments.
    const CommandResult shown = callCommand(router, "notification|notify", {{"title", "t"}});
    EXPECT_FALSE(shown.ok);
    EXPECT_TRUE(shown.error.startsWith("failed to show the notification")) << shown.error.toStdString();
}
