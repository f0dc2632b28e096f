#include "facilities/tray.h"

#include "desktops/tray/tray.h"
#include "lib/commandargs.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QPixmap>

namespace {
using TrayAction = std::function<CommandResult(Tray&, CommandArgs&)>;

void add(CommandRouter& router, Tray& tray, const char* command, TrayAction action) {
    router.addSync(QStringLiteral("tray|") + QLatin1String(command), CommandAccess::Facility,
                   [&tray, action](const CommandCall& call) {
                       CommandArgs args(call);
                       const QString id = args.optionalString("id", QString::fromLatin1(Tray::kId));
                       if (!args.ok())
                           return args.failure();
                       if (id != QLatin1String(Tray::kId))
                           return CommandResult::failure(QStringLiteral("tray icon not found: ") + id);
                       CommandResult result = action(tray, args);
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

void registerTrayFacility(CommandRouter& router, Tray& tray) {
    add(router, tray, "get_by_id", [](Tray&, CommandArgs&) { return CommandResult::success(Tray::kId); });
    add(router, tray, "set_icon", [](Tray& t, CommandArgs& args) {
        const QJsonValue value = args.call().args.value("icon");
        const auto icon = iconArgument(args, value);
        if (!icon)
            return CommandResult::failure(QStringLiteral("tray|set_icon: cannot read the image"));
        t.icon()->setIcon(*icon);
        return CommandResult::success();
    });
    add(router, tray, "set_tooltip", [](Tray& t, CommandArgs& args) {
        t.icon()->setToolTip(args.optionalString("tooltip"));
        return CommandResult::success();
    });
    add(router, tray, "set_title", [](Tray&, CommandArgs& args) {
        args.optionalString("title"); // tray icons of this platform carry no title text
        return CommandResult::success();
    });
    add(router, tray, "set_visible", [](Tray& t, CommandArgs& args) {
        t.icon()->setVisible(args.boolean("visible"));
        return CommandResult::success();
    });
}
