/*
 * Makes the program the desktop's handler for a URL scheme, undoes that, and tells whether it was
 * done. Windows keeps this in per-user registry keys. Elsewhere it takes two steps: a desktop
 * entry that declares the scheme's MIME type, then a line in mimeapps.list that makes this entry
 * the default. Both steps derive their names from the scheme through the same small helpers, so
 * registering, checking and unregistering meet on the same file and key.
 */
#include "facilities/schemeregistration.h"

#include "facilities/autostartentry.h"
#include "lib/appconfig.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace SchemeRegistration {

#ifdef Q_OS_WIN
namespace {
QString classesKey(const QString& scheme) {
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes\\") + scheme;
}
} // namespace

bool isRegistered(const QString& scheme) {
    // The value is stored empty, so its presence is tested and not its content.
    return QSettings(classesKey(scheme), QSettings::NativeFormat).contains("URL Protocol");
}

bool registerScheme(const QString& scheme, const QString& executable, QString*) {
    QSettings key(classesKey(scheme), QSettings::NativeFormat);
    // QSettings writes the name "Default" as the unnamed default value of a registry key.
    key.setValue("Default", "URL:" + scheme);
    key.setValue("URL Protocol", QString());
    // Slashes in the name become nested keys. Both the program and the %1 are quoted, so a path
    // with spaces stays one argument and so does the address.
    key.setValue("shell/open/command/Default", '"' + QDir::toNativeSeparators(executable) + "\" \"%1\"");
    return true;
}

bool unregisterScheme(const QString& scheme, QString*) {
    // An empty name removes everything under the scheme's key.
    QSettings(classesKey(scheme), QSettings::NativeFormat).remove("");
    return true;
}
#else
namespace {
QString entryName(const QString& scheme) {
    return scheme + QStringLiteral(".desktop");
}
QString mimeType(const QString& scheme) {
    return QStringLiteral("x-scheme-handler/") + scheme;
}
QString entryPath(const QString& scheme) {
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation) + '/' + entryName(scheme);
}
QString mimeAppsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/mimeapps.list");
}

// Sets or removes `mime=entry` in the [Default Applications] group, keeping every other line.
bool writeDefaultHandler(const QString& mime, const QString& entry, QString* error) {
    QStringList lines;
    if (QFile file(mimeAppsPath()); file.open(QIODevice::ReadOnly | QIODevice::Text))
        lines = QString::fromUtf8(file.readAll()).split('\n');
    // Trailing empty lines, including the one split() makes of the final newline, are dropped so
    // that the file does not grow by a line at each write.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString group = QStringLiteral("[Default Applications]");
    qsizetype groupAt = lines.indexOf(group);
    // The group is added only when there is an entry to put in it; a removal has no use for a new
    // one.
    if (groupAt < 0 && !entry.isEmpty()) {
        lines << group;
        groupAt = lines.size() - 1;
    }
    if (groupAt >= 0) {
        qsizetype end = groupAt + 1;
        while (end < lines.size() && !lines[end].startsWith('['))
            ++end;
        // Runs backwards so that a removal does not shift lines still to be visited, and lowers
        // end with each one. With the group at 0, an old line at 2 and the next group at 3, end
        // goes from 3 to 2 and the new line lands at 2, still inside the group. The "=" in the
        // match keeps a longer scheme with the same beginning out of it.
        for (qsizetype i = end - 1; i > groupAt; --i)
            if (lines[i].startsWith(mime + '='))
                lines.removeAt(i), --end;
        if (!entry.isEmpty())
            lines.insert(end, mime + '=' + entry + ';');
    }
    QDir().mkpath(QFileInfo(mimeAppsPath()).absolutePath());
    // Written to a temporary file that replaces the old one only on commit(), so a failed write
    // leaves the user's other defaults as they were.
    QSaveFile out(mimeAppsPath());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) {
        *error = out.errorString();
        return false;
    }
    out.write((lines.join('\n') + '\n').toUtf8());
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace

bool isRegistered(const QString& scheme) {
    QFile entry(entryPath(scheme));
    // Looks at the desktop entry alone; whether it is also the default handler is not checked.
    return entry.open(QIODevice::ReadOnly) && entry.readAll().contains(mimeType(scheme).toUtf8());
}

bool registerScheme(const QString& scheme, const QString& executable, QString* error) {
    // The values go in through one arg() call, so a "%1" inside one of them is not replaced again.
    // "%u" has no digit and stays for the desktop to fill with the address.
    const QString text =
        QStringLiteral("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=%1\n"
                       "Comment=%2\n"
                       "Exec=%3 %u\n"
                       "Icon=%4\n"
                       "Terminal=false\n"
                       "NoDisplay=false\n"
                       "Categories=Network;InstantMessaging;\n"
                       "MimeType=%5;\n")
            .arg(QString::fromUtf8(AppConfig::kChineseName), QString::fromUtf8(AppConfig::kDescription),
                 AutostartEntry::execValue({executable}),
                 QFileInfo(executable).absolutePath() + "/icons/icon.png", mimeType(scheme));
    QDir().mkpath(QFileInfo(entryPath(scheme)).absolutePath());
    QSaveFile out(entryPath(scheme));
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit()) {
        *error = out.errorString();
        return false;
    }
    // Comes last, so that the default names an entry that already exists.
    return writeDefaultHandler(mimeType(scheme), entryName(scheme), error);
}

bool unregisterScheme(const QString& scheme, QString* error) {
    QFile::remove(entryPath(scheme));
    return writeDefaultHandler(mimeType(scheme), QString(), error);
}
#endif

} // namespace SchemeRegistration
