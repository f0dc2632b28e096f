/*
 * Drives the file and message dialogs through their commands, with a timer playing the user. A
 * command does not return while its dialog is open, so a test first arms whenShown and then calls
 * the command; the timer fires inside the dialog's event loop, notes what is shown and answers it.
 * What the responder noted is compared after the command returns. The last test arms nothing,
 * because bad arguments must fail before a dialog appears.
 */
#include "commandcall.h"
#include "facilities/dialog.h"
#include "lib/windowregistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Dialogs are answered by the user while the command waits: `respond` plays the user, on the
// dialog as soon as it shows.
template <typename Dialog> void whenShown(std::function<void(Dialog*)> respond) {
    // The timer has no parent and lives until it finds a matching dialog, then schedules its own
    // deletion.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, respond] {
        // The commands hand out no pointer to their dialog, so it is looked up by type among the
        // top-level widgets. The visibility test skips dialogs that exist but are not on screen
        // yet.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible()) {
                // Deletion is deferred because the timer is still emitting the signal that runs
                // this lambda. Stopping it before the response keeps it from firing again if the
                // response processes events.
                poll->deleteLater();
                poll->stop();
                respond(dialog);
                // One call to whenShown answers one dialog, so it has to be armed again for the
                // next command.
                return;
            }
        }
    });
    poll->start(20);
}

class DialogFacilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The files stay empty because the dialog tests use their names and do not read them.
        for (const char* name : {"a.png", "b.jpg", "c.txt"}) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        QDir().mkdir(dir.filePath("folder"));
        registerDialogFacility(router, windows);
    }

    QTemporaryDir dir;
    WindowRegistry windows;
    CommandRouter router;
};
} // namespace

TEST_F(DialogFacilityTest, OpenAnswersThePathsChosenOrNullWhenCancelled) {
    // Name and extensions are joined into one Qt filter, so this entry should reach the dialog as
    // "图片 (*.png *.jpg)".
    const QJsonArray imageFilter{QJsonObject{{"name", "图片"}, {"extensions", QJsonArray{"png", "jpg"}}}};
    // The responder writes to these by reference while the command is running, so they must be
    // declared outside it and are read after the command returns.
    QStringList filtersSeen;
    QString titleSeen;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        filtersSeen = dialog->nameFilters();
        titleSeen = dialog->windowTitle();
        dialog->selectFile(dir.filePath("a.png"));
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept(); // as the Open or Save button does
    });
    const CommandResult single =
        callCommand(router, "dialog|open",
                    {{"title", "选择图片"}, {"defaultPath", dir.path()}, {"filters", imageFilter}});
    ASSERT_TRUE(single.ok) << single.error.toStdString();
    EXPECT_EQ(single.value, QJsonValue(dir.filePath("a.png")));
    EXPECT_EQ(filtersSeen, QStringList{"图片 (*.png *.jpg)"});
    EXPECT_EQ(titleSeen, "选择图片");

    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        // Typed into the name field as a user would: selectFile() takes a quoted list only while the
        // directory is still loading, which makes it depend on timing.
        auto* nameField = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(nameField, nullptr);
        nameField->setText(R"("a.png" "b.jpg")");
        static_cast<QDialog*>(dialog)->accept(); // as the Open or Save button does
    });
    const CommandResult several =
        callCommand(router, "dialog|open", {{"multiple", true}, {"defaultPath", dir.path()}});
    ASSERT_TRUE(several.ok) << several.error.toStdString();
    // With multiple set the answer is a list of paths, where the single choice above gave a plain
    // string.
    EXPECT_EQ(several.value, QJsonValue(QJsonArray{dir.filePath("a.png"), dir.filePath("b.jpg")}));

    // Starts as a value other than the expected one, so the check below cannot pass unless the
    // responder ran. The save test does the same with its accept mode.
    QFileDialog::FileMode modeSeen = QFileDialog::AnyFile;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        modeSeen = dialog->fileMode();
        dialog->reject();
    });
    const CommandResult cancelled =
        callCommand(router, "dialog|open", {{"directory", true}, {"defaultPath", dir.path()}});
    ASSERT_TRUE(cancelled.ok) << cancelled.error.toStdString();
    // Cancelling is a success with a null value, so a caller can tell it from a failure.
    EXPECT_EQ(cancelled.value, QJsonValue(QJsonValue::Null));
    EXPECT_EQ(modeSeen, QFileDialog::Directory);
}

TEST_F(DialogFacilityTest, SaveAnswersTheNewPath) {
    QFileDialog::AcceptMode modeSeen = QFileDialog::AcceptOpen;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        modeSeen = dialog->acceptMode();
        // The file does not exist yet, which saving allows. A new name also avoids the question
        // about overwriting, which would be a second dialog with nobody to answer it.
        dialog->selectFile(dir.filePath("new-file.txt"));
        static_cast<QDialog*>(dialog)->accept(); // as the Open or Save button does
    });
    const CommandResult saved =
        callCommand(router, "dialog|save", {{"defaultPath", dir.filePath("new-file.txt")}});
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    EXPECT_EQ(saved.value, QJsonValue(dir.filePath("new-file.txt")));
    EXPECT_EQ(modeSeen, QFileDialog::AcceptSave);
}

// The labels come from the arguments when given; otherwise confirm shows Ok and Cancel, and ask
// shows Yes and No. A plain message has the one button and answers true.
TEST_F(DialogFacilityTest, MessageBoxesAnswerWhetherTheUserAccepted) {
    const struct {
        const char* command;
        QJsonObject args;
        QStringList buttons;
        bool pressOk;
        bool expected;
    } cases[] = {
        {"dialog|confirm",
         {{"message", "删除?"}, {"okLabel", "删除"}, {"cancelLabel", "取消"}},
         {"删除", "取消"},
         true,
         true},
        {"dialog|confirm", {{"message", "删除?"}}, {"Ok", "Cancel"}, false, false},
        {"dialog|ask", {{"message", "继续?"}, {"kind", "warning"}}, {"Yes", "No"}, false, false},
        {"dialog|ask", {{"message", "继续?"}}, {"Yes", "No"}, true, true},
        {"dialog|message", {{"message", "完成"}, {"title", "岚讯"}, {"kind", "error"}}, {"Ok"}, true, true},
    };
    for (const auto& c : cases) {
        QStringList buttonsSeen;
        QString messageSeen;
        whenShown<QMessageBox>([&](QMessageBox* box) {
            messageSeen = box->text();
            for (QAbstractButton* button : box->buttons())
                buttonsSeen << button->text();
            // The position is a fallback for buttons with other roles, such as YesRole and NoRole:
            // the first to accept, the second to refuse. A button whose role matches AcceptRole or
            // RejectRole replaces it below.
            QAbstractButton* press = box->buttons().value(c.pressOk ? 0 : 1);
            for (QAbstractButton* button : box->buttons())
                if (box->buttonRole(button) ==
                    (c.pressOk ? QMessageBox::AcceptRole : QMessageBox::RejectRole))
                    press = button;
            // Clicking goes the way a user's press does, so the box closes itself and the waiting
            // command gets its answer.
            press->click();
        });
        const CommandResult result = callCommand(router, c.command, c.args);
        ASSERT_TRUE(result.ok) << c.command << ": " << result.error.toStdString();
        EXPECT_EQ(result.value, QJsonValue(c.expected)) << c.command;
        EXPECT_EQ(messageSeen, c.args["message"].toString());
        // The test cares which buttons exist and not about their order, so both lists are sorted;
        // the expected one is copied first because the table is const.
        buttonsSeen.sort();
        QStringList expectedButtons = c.buttons;
        expectedButtons.sort();
        EXPECT_EQ(buttonsSeen, expectedButtons) << c.command;
    }
}

// No responder is armed, so a dialog that did show would leave the command waiting. The cases
// cover a filter without extensions, a filter that is not a list, a string where a boolean
// belongs, and a missing message.
TEST_F(DialogFacilityTest, BadArgumentsAreRefusedBeforeAnyDialogShows) {
    const struct {
        const char* command;
        QJsonObject args;
        const char* error;
    } cases[] = {
        {"dialog|open",
         {{"filters", QJsonArray{QJsonObject{{"name", "x"}}}}},
         "expected a list of {name, extensions}"},
        {"dialog|open", {{"filters", "png"}}, "expected a list of {name, extensions}"},
        {"dialog|open", {{"multiple", "yes"}}, "expected a boolean"},
        {"dialog|confirm", {{"title", "no message"}}, "missing required key message"},
    };
    for (const auto& c : cases) {
        const CommandResult result = callCommand(router, c.command, c.args);
        EXPECT_FALSE(result.ok) << c.command;
        EXPECT_TRUE(result.error.contains(c.error)) << result.error.toStdString();
    }
    // A dialog could also be shown without blocking the command, so the top-level widgets are
    // searched once more after the errors are checked.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QDialog*>(widget) && widget->isVisible());
}
