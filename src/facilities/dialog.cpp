/*
 * Opens file dialogs and message boxes for pages and answers when they close. A command leads to
 * openFileDialog or openMessageBox, which reads the arguments, answers at once if one is bad, and
 * otherwise builds the dialog, connects its finished signal to the reply and hands it to
 * present(). The handler returns while the dialog is still open, so what the answer needs is
 * captured by value. The commands differ only in the saving flag or the Buttons value.
 */
#include "facilities/dialog.h"

#include "lib/commandargs.h"
#include "lib/webwindow.h"
#include "lib/windowregistry.h"

#include <QFileDialog>
#include <QJsonArray>
#include <QMessageBox>
#include <QPushButton>

namespace {
// "Images (*.png *.jpg)" for {name: "Images", extensions: ["png", "jpg"]}.
QStringList nameFilters(CommandArgs& args) {
    const QJsonValue value = args.call().args.value("filters");
    QStringList filters;
    if (value.isUndefined() || value.isNull())
        return filters;
    // toArray() is empty for a value of another type, so the loop is skipped then and the check
    // below it records the failure.
    for (const QJsonValue& item : value.toArray()) {
        const QJsonObject filter = item.toObject();
        QStringList patterns;
        // A lone "*" stays bare, because "*.*" would demand a dot in the file name.
        for (const QJsonValue& extension : filter.value("extensions").toArray())
            patterns << (extension.toString() == "*" ? QStringLiteral("*") : "*." + extension.toString());
        // Wrong types turn into empty ones above, so a missing or non-list extensions shows up
        // here as no patterns.
        if (!item.isObject() || !filter.value("name").isString() || patterns.isEmpty()) {
            args.fail("filters", "a list of {name, extensions}");
            return {};
        }
        filters << QStringLiteral("%1 (%2)").arg(filter.value("name").toString(), patterns.join(' '));
    }
    if (!value.isArray())
        args.fail("filters", "a list of {name, extensions}");
    return filters;
}

// Window-modal over the calling window when it is known; answered once, when the dialog closes.
void present(QDialog* dialog) {
    // Nothing else owns a dialog without a parent. Deletion is deferred, so the finished handlers
    // can still read the dialog.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (dialog->parentWidget())
        dialog->open();
    else
        dialog->show();
}

QWidget* callingWindow(const WindowRegistry& windows, const CommandCall& call) {
    return windows.find(call.windowLabel);
}

void openFileDialog(const CommandCall& call, const CommandReply& reply, QWidget* parent, bool saving) {
    CommandArgs args(call);
    // When saving, multiple and directory are not read at all, so a page's values for them have no
    // effect.
    const bool multiple = !saving && args.optionalBoolean("multiple", false);
    const bool directory = !saving && args.optionalBoolean("directory", false);
    const QString title = args.optionalString("title");
    const QString defaultPath = args.optionalString("defaultPath");
    const QStringList filters = nameFilters(args);
    if (!args.ok())
        return reply(args.failure());

    auto* dialog = new QFileDialog(parent, title, defaultPath);
    dialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // directory takes precedence over multiple in the file mode. With both set the user picks a
    // directory, and the answer is still a list, since multiple alone decides its shape.
    if (directory) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        // AnyFile accepts a name that does not exist yet, which saving needs.
        dialog->setFileMode(saving     ? QFileDialog::AnyFile
                            : multiple ? QFileDialog::ExistingFiles
                                       : QFileDialog::ExistingFile);
    }
    if (!filters.isEmpty())
        dialog->setNameFilters(filters);
    // finished comes for acceptance and cancelling alike, so the page gets its answer either way.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, reply, multiple](int result) {
        const QStringList chosen = dialog->selectedFiles();
        // The result code decides, as selectedFiles() may hold an entry even after a cancel.
        if (result != QDialog::Accepted || chosen.isEmpty())
            return reply(CommandResult::success());
        if (!multiple)
            return reply(CommandResult::success(QDir::toNativeSeparators(chosen.first())));
        QJsonArray paths;
        for (const QString& path : chosen)
            paths.append(QDir::toNativeSeparators(path));
        reply(CommandResult::success(paths));
    });
    present(dialog);
}

enum class Buttons { Ok, OkCancel, YesNo };

QMessageBox::Icon iconOf(const QString& kind) {
    if (kind == "warning")
        return QMessageBox::Warning;
    if (kind == "error")
        return QMessageBox::Critical;
    // Any other kind, the default "info" included, gets this icon instead of an error.
    return QMessageBox::Information;
}

void openMessageBox(const CommandCall& call, const CommandReply& reply, QWidget* parent, Buttons buttons) {
    CommandArgs args(call);
    const QString message = args.string("message");
    const QString title = args.optionalString("title");
    const QString kind = args.optionalString("kind", "info");
    const QString okLabel = args.optionalString("okLabel", buttons == Buttons::YesNo ? QStringLiteral("Yes")
                                                                                     : QStringLiteral("Ok"));
    const QString cancelLabel = args.optionalString(
        "cancelLabel", buttons == Buttons::YesNo ? QStringLiteral("No") : QStringLiteral("Cancel"));
    if (!args.ok())
        return reply(args.failure());

    auto* box = new QMessageBox(iconOf(kind), title, message, QMessageBox::NoButton, parent);
    QPushButton* ok = box->addButton(okLabel, QMessageBox::AcceptRole);
    // The reject role lets Escape or closing the window count as this button, which answers false.
    if (buttons != Buttons::Ok)
        box->addButton(cancelLabel, QMessageBox::RejectRole);
    box->setDefaultButton(ok);
    // With custom buttons the number that finished carries has no fixed meaning, so the clicked
    // button is compared instead.
    QObject::connect(box, &QDialog::finished, box,
                     [box, ok, reply](int) { reply(CommandResult::success(box->clickedButton() == ok)); });
    present(box);
}
} // namespace

void registerDialogFacility(CommandRouter& router, WindowRegistry& windows) {
    // The registered handlers outlive this function: they copy the flag but refer to the caller's
    // registry, which must live as long as they do. The window is looked up at each call because
    // windows come and go.
    const auto addFileDialog = [&](const QString& name, bool saving) {
        router.add(name, CommandAccess::Facility,
                   [&windows, saving](const CommandCall& call, const CommandReply& reply) {
                       openFileDialog(call, reply, callingWindow(windows, call), saving);
                   });
    };
    addFileDialog("dialog|open", false);
    addFileDialog("dialog|save", true);
    const auto addMessageBox = [&](const QString& name, Buttons buttons) {
        router.add(name, CommandAccess::Facility,
                   [&windows, buttons](const CommandCall& call, const CommandReply& reply) {
                       openMessageBox(call, reply, callingWindow(windows, call), buttons);
                   });
    };
    addMessageBox("dialog|message", Buttons::Ok);
    addMessageBox("dialog|ask", Buttons::YesNo);
    addMessageBox("dialog|confirm", Buttons::OkCancel);
}
