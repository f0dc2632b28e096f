/*
 * Turns starting at sign-in on and off, with one set of isEnabled, enable and disable chosen per
 * platform at compile time. enable and disable return an error text, empty on success, which
 * outcome() turns into the command's answer. Nothing is cached: the registry value or the file is
 * the only state, so each query reads it afresh. Both platforms find it by kName, so an entry made
 * under another product name is not seen.
 */
#include "facilities/autostart.h"

#include "facilities/autostartentry.h"
#include "lib/appconfig.h"
#include "lib/commandrouter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace {
const QString kName = QString::fromUtf8(AppConfig::kProductName);

// The program must come first: the formatters in AutostartEntry treat element 0 as the program and
// always quote it.
QStringList launchCommand() {
    return QStringList{QCoreApplication::applicationFilePath()} + AutostartEntry::kLauncherArguments;
}

#ifdef Q_OS_WIN
const QString kRunKey =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");

bool isEnabled() {
    return QSettings(kRunKey, QSettings::NativeFormat).contains(kName);
}

QString enable() {
    QSettings key(kRunKey, QSettings::NativeFormat);
    key.setValue(kName, AutostartEntry::windowsCommandLine(launchCommand()));
    // QSettings buffers writes, so status() can tell of a failed one only after sync().
    key.sync();
    return key.status() == QSettings::NoError ? QString() : QStringLiteral("failed to write the Run key");
}

QString disable() {
    QSettings key(kRunKey, QSettings::NativeFormat);
    key.remove(kName);
    key.sync();
    return key.status() == QSettings::NoError ? QString() : QStringLiteral("failed to write the Run key");
}
#else
bool isEnabled() {
    return QFileInfo::exists(autostartEntryPath());
}

QString enable() {
    const QString path = autostartEntryPath();
    // QSaveFile does not create missing parent directories.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The entry is replaced only at commit(), so a failed write leaves an earlier one intact.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(AutostartEntry::desktopEntry(kName, launchCommand()).toUtf8()) < 0 || !out.commit())
        return QStringLiteral("failed to write %1: %2").arg(path, out.errorString());
    return {};
}

QString disable() {
    QFile entry(autostartEntryPath());
    // An absent entry counts as success, so disabling twice is no error.
    if (entry.exists() && !entry.remove())
        return QStringLiteral("failed to remove %1: %2").arg(entry.fileName(), entry.errorString());
    return {};
}
#endif

CommandResult outcome(const QString& error) {
    return error.isEmpty() ? CommandResult::success() : CommandResult::failure(error);
}
} // namespace

QString autostartEntryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart/" + kName +
           ".desktop";
}

void registerAutostartFacility(CommandRouter& router) {
    router.addSync("autostart|is_enabled", CommandAccess::Facility,
                   [](const CommandCall&) { return CommandResult::success(isEnabled()); });
    router.addSync("autostart|enable", CommandAccess::Facility,
                   [](const CommandCall&) { return outcome(enable()); });
    router.addSync("autostart|disable", CommandAccess::Facility,
                   [](const CommandCall&) { return outcome(disable()); });
}
