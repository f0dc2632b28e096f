/*
 * Lets commands change the program's single tray icon. Each command goes through add(), which
 * checks the id before its action runs and lets an argument error found by the action replace the
 * action's own result. The icon is owned elsewhere and held by reference, so it must outlive the
 * registered commands.
 */
#include "facilities/tray.h"

#include "lib/commandargs.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace {
using TrayAction = std::function<CommandResult(QSystemTrayIcon&, CommandArgs&)>;

void add(CommandRouter& router, QSystemTrayIcon& icon, const char* command, TrayAction action) {
    router.addSync(QStringLiteral("tray|") + QLatin1String(command), CommandAccess::Facility,
                   [&icon, action](const CommandCall& call) {
                       CommandArgs args(call);
                       // A missing id means the one icon there is.
                       const QString id = args.optionalString("id", QString::fromLatin1(kTrayIconId));
                       if (!args.ok())
                           return args.failure();
                       if (id != QLatin1String(kTrayIconId))
                           return CommandResult::failure(QStringLiteral("tray icon not found: ") + id);
                       CommandResult result = action(icon, args);
                       // Actions may read arguments without checking them. For set_icon with a
                       // number, iconArgument() records the failure and the action returns "cannot
                       // read the image", but the caller gets the argument error.
                       return args.ok() ? result : args.failure();
                   });
}

// An image from a file path, or from the bytes of an encoded image; null or absent is the empty image.
std::optional<QIcon> iconArgument(CommandArgs& args, const QJsonValue& value) {
    if (value.isUndefined() || value.isNull())
        return QIcon();
    QPixmap pixmap;
    if (value.isString()) {
        if (!QFileInfo(value.toString()).isFile() || !pixmap.load(value.toString()))
            return std::nullopt;
    } else if (value.isArray()) {
        QByteArray bytes;
        // Each number becomes one byte, so 200 is stored as 0xC8; an element that is not a number
        // counts as 0. The image format is then recognised from the bytes.
        for (const auto& byte : value.toArray())
            bytes.append(char(byte.toInt()));
        if (!pixmap.loadFromData(bytes))
            return std::nullopt;
    } else {
        args.fail("icon", "a path, a list of bytes or null");
        return std::nullopt;
    }
    return QIcon(pixmap);
}
} // namespace

void registerTrayFacility(CommandRouter& router, QSystemTrayIcon& icon) {
    add(router, icon, "get_by_id",
        [](QSystemTrayIcon&, CommandArgs&) { return CommandResult::success(kTrayIconId); });
    add(router, icon, "set_icon", [](QSystemTrayIcon& t, CommandArgs& args) {
        // Taken as a raw JSON value because it may be a text, a list or null.
        const QJsonValue value = args.call().args.value("icon");
        const auto image = iconArgument(args, value);
        if (!image)
            return CommandResult::failure(QStringLiteral("tray|set_icon: cannot read the image"));
        t.setIcon(*image);
        return CommandResult::success();
    });
    add(router, icon, "set_tooltip", [](QSystemTrayIcon& t, CommandArgs& args) {
        t.setToolTip(args.optionalString("tooltip"));
        return CommandResult::success();
    });
    add(router, icon, "set_title", [](QSystemTrayIcon&, CommandArgs& args) {
        args.optionalString("title"); // tray icons of this platform carry no title text
        return CommandResult::success();
    });
    add(router, icon, "set_visible", [](QSystemTrayIcon& t, CommandArgs& args) {
        t.setVisible(args.boolean("visible"));
        return CommandResult::success();
    });
}
