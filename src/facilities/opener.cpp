/*
 * Hands addresses, files and folders to the desktop to open, after refusing those that would start
 * a program. Address commands share addAddressOpener(): the text is parsed and screened by
 * parseAddress(), then passed to a check that differs per command, and opened only if no step gave
 * a refusal. Throughout, a refusal is a text and an empty text means permission to go on. Paths
 * have their own commands, which require the item to exist; revealing one tries the file manager
 * first and falls back to opening the containing folder.
 */
#include "facilities/opener.h"

#include "lib/commandargs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#ifdef Q_OS_WIN
#include <QProcess>
#elif defined(Q_OS_LINUX)
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#endif

namespace {
// Opening one of these with its default application would run it.
bool isProgram(const QFileInfo& info) {
    // Folders end here as not being programs. On Unix they usually carry the executable bit, so
    // the test below would otherwise refuse them.
    if (!info.isFile())
        return false;
#ifdef Q_OS_WIN
    static const QStringList programSuffixes = {"exe", "com", "bat", "cmd", "msi", "msc",      "ps1",
                                                "vbs", "vbe", "js",  "jse", "wsf", "wsh",      "scr",
                                                "pif", "cpl", "hta", "lnk", "reg", "appref-ms"};
    // The list is in lower case, so the suffix is lowered to match: "Setup.EXE" gives "exe". Only
    // the part after the last dot counts, so "a.pdf.exe" is a program too.
    return programSuffixes.contains(info.suffix().toLower());
#else
    // A desktop entry names a command to run and needs no executable bit of its own to be
    // launched, hence the separate test of the suffix.
    return info.isExecutable() || info.suffix() == QLatin1String("desktop");
#endif
}

// Returns the refusal text, or an empty text when "with" is absent or empty.
QString refuseWith(CommandArgs& args) {
    if (!args.optionalString("with").isEmpty())
        return QStringLiteral("opening with a named program is not allowed");
    return {};
}

// A parsed address, or why it is refused. Local paths are not addresses: they would be opened,
// and possibly run, as programs.
QString parseAddress(const QString& text, QUrl* url) {
    // At least two characters are required before the colon, so a Windows path such as "C:\a.txt"
    // is not mistaken for an address with the scheme "c".
    static const QRegularExpression schemePrefix(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (!schemePrefix.match(text).hasMatch())
        return QStringLiteral("not an address with a scheme: ") + text;
    *url = QUrl(text, QUrl::StrictMode);
    if (!url->isValid())
        return QStringLiteral("invalid address: ") + text;
    // A file URL has a scheme and so passes the first test; it gets the same program check as a
    // plain path.
    if (url->isLocalFile() && isProgram(QFileInfo(url->toLocalFile())))
        return QStringLiteral("opening a program is not allowed: ") + text;
    return {};
}

CommandResult open(const QUrl& url) {
    if (!QDesktopServices::openUrl(url))
        return CommandResult::failure(QStringLiteral("failed to open ") + url.toString());
    return CommandResult::success();
}

// Asks the desktop's file manager to show the item selected; false when there is none to ask.
bool showInFileManager(const QString& path) {
#ifdef Q_OS_WIN
    return QProcess::startDetached(QStringLiteral("explorer.exe"),
                                   {QStringLiteral("/select,") + QDir::toNativeSeparators(path)});
#elif defined(Q_OS_LINUX)
    const QString service = QStringLiteral("org.freedesktop.FileManager1");
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Only a file manager already on the bus is asked. With none there the function returns false
    // and the caller opens the folder instead.
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(service).value())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, QStringLiteral("/org/freedesktop/FileManager1"), service, QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // Blocks the caller for up to 5000 ms. An error or a timeout is not a ReplyMessage, so it
    // gives false as well.
    return bus.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
#else
    Q_UNUSED(path);
    return false;
#endif
}

void addAddressOpener(CommandRouter& router, const QString& name, const QString& argument,
                      QString (*check)(const QUrl&)) {
    router.addSync(name, CommandAccess::Facility, [argument, check](const CommandCall& call) {
        CommandArgs args(call);
        const QString text = args.string(argument);
        const QString withRefusal = refuseWith(args);
        if (!args.ok())
            return args.failure();
        QUrl url;
        // The url is filled only when "with" was not refused, and the check runs only when parsing
        // gave no refusal, so it always sees a parsed address.
        QString refusal = withRefusal.isEmpty() ? parseAddress(text, &url) : withRefusal;
        if (refusal.isEmpty())
            refusal = check(url);
        return refusal.isEmpty() ? open(url) : CommandResult::failure(refusal);
    });
}
QString anyAddress(const QUrl&) {
    return {};
}

QString webMailOrPhoneOnly(const QUrl& url) {
    static const QStringList schemes = {"http", "https", "mailto", "tel"};
    if (schemes.contains(url.scheme().toLower()))
        return {};
    return QStringLiteral("the shell opens web, mail and telephone addresses only: ") + url.toString();
}
} // namespace

void registerShellFacility(CommandRouter& router) {
    addAddressOpener(router, "shell|open", "path", webMailOrPhoneOnly);
}

void registerOpenerFacility(CommandRouter& router) {
    addAddressOpener(router, "opener|open_url", "url", anyAddress);
    router.addSync("opener|open_path", CommandAccess::Facility, [](const CommandCall& call) {
        CommandArgs args(call);
        const QString path = args.string("path");
        const QString withRefusal = refuseWith(args);
        if (!args.ok())
            return args.failure();
        if (!withRefusal.isEmpty())
            return CommandResult::failure(withRefusal);
        const QFileInfo info(path);
        if (!info.exists())
            return CommandResult::failure(QStringLiteral("no such file or directory: ") + path);
        if (isProgram(info))
            return CommandResult::failure(QStringLiteral("opening a program is not allowed: ") + path);
        // The path is made absolute because a file URL cannot express one relative to the current
        // directory.
        return open(QUrl::fromLocalFile(info.absoluteFilePath()));
    });
    router.addSync("opener|reveal_item_in_dir", CommandAccess::Facility, [](const CommandCall& call) {
        CommandArgs args(call);
        const QString path = args.string("path");
        if (!args.ok())
            return args.failure();
        const QFileInfo info(path);
        if (!info.exists())
            return CommandResult::failure(QStringLiteral("no such file or directory: ") + path);
        // There is no program check here, since the item is only to be selected; the fallback
        // opens the folder that contains it and not the item itself.
        if (showInFileManager(info.absoluteFilePath()))
            return CommandResult::success();
        // Without a file manager to select it, its folder is opened.
        return open(QUrl::fromLocalFile(info.absolutePath()));
    });
}
