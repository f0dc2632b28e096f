/*
 * Looks up well-known directories by name and does the path arithmetic behind the path commands.
 * Most of the commands work on text alone; only the directory lookup and path|resolve depend on
 * the environment or the current directory. Internally paths use forward slashes, so helpers
 * convert native separators on entry, and results that are whole paths are converted back at the
 * end. resolveDirectory() also serves other facilities, which use it to find the program's icon.
 */
#include "facilities/path.h"

#include "lib/appconfig.h"
#include "lib/commandargs.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QStandardPaths>
#include <functional>

namespace {
QString standard(QStandardPaths::StandardLocation location) {
    return QStandardPaths::writableLocation(location);
}

// Per-user application directories are keyed by the identifier, whatever the application name.
QString appDirectory(QStandardPaths::StandardLocation generic) {
    return standard(generic) + '/' + QString::fromUtf8(AppConfig::kIdentifier);
}

// "a/b/" → "a/b"; the root stays itself.
QString withoutTrailingSlash(QString path) {
    // The size test keeps "/" whole, and the last condition keeps a drive root: "C:/" has three
    // characters with a colon second, and cutting it to "C:" would mean the current directory on
    // that drive. Repeated slashes all go, so "a/b//" gives "a/b".
    while (path.size() > 1 && path.endsWith('/') && !(path.size() == 3 && path[1] == ':'))
        path.chop(1);
    return path;
}

QString baseName(const QString& path) {
    const QString trimmed = withoutTrailingSlash(QDir::fromNativeSeparators(path));
    // "/a/b/" is trimmed to "/a/b" and gives "b". The root has no name and gives an empty text.
    return trimmed == "/" ? QString() : trimmed.section('/', -1);
}

// The extension without its dot; none for names like ".bashrc".
QString extensionOf(const QString& path) {
    const QString name = baseName(path);
    const qsizetype dot = name.lastIndexOf('.');
    // A dot at 0 marks a hidden file and -1 means there is none; neither yields an extension.
    // "archive.tar.gz" gives "gz", and "name." gives an empty text.
    return dot <= 0 ? QString() : name.mid(dot + 1);
}

// Registers a command that maps its "path" argument to one value. The function is a plain pointer,
// so the lambdas passed in cannot capture anything.
void addPathFunction(CommandRouter& router, const QString& name, QJsonValue (*function)(const QString&)) {
    router.addSync(name, CommandAccess::Facility, [function](const CommandCall& call) {
        CommandArgs args(call);
        const QString path = args.string("path");
        if (!args.ok())
            return args.failure();
        return CommandResult::success(function(path));
    });
}

QString joined(const QStringList& parts) {
    QString path;
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        // An absolute part discards what came before it: "a", "b" gives "a/b", but "a", "/b" gives
        // "/b". Empty parts are skipped so that they add no stray slash.
        path = path.isEmpty() || QDir::isAbsolutePath(part) ? part : path + '/' + part;
    }
    return path;
}

QString normalized(const QString& path) {
    // No path at all means the current directory, so joining an empty list gives ".".
    if (path.isEmpty())
        return QStringLiteral(".");
    // Resolves "." and ".." in the text without looking at the disk: "a/./b/../c" becomes "a/c".
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    return QDir::toNativeSeparators(clean);
}
} // namespace

QString resolveDirectory(const QString& name) {
    // The table is built once, but it holds functions, so a call works out only the directory
    // asked for and does so afresh. Names are matched exactly, with case. No directory is created
    // here.
    static const QHash<QString, std::function<QString()>> directories = {
        {"AppData", [] { return appDirectory(QStandardPaths::GenericDataLocation); }},
        {"AppLocalData", [] { return appDirectory(QStandardPaths::GenericDataLocation); }},
        {"AppConfig", [] { return appDirectory(QStandardPaths::GenericConfigLocation); }},
        {"AppCache", [] { return appDirectory(QStandardPaths::GenericCacheLocation); }},
        {"AppLog", [] { return appDirectory(QStandardPaths::GenericDataLocation) + "/logs"; }},
        {"Resource", [] { return QCoreApplication::applicationDirPath(); }},
        {"Executable", [] { return QCoreApplication::applicationDirPath(); }},
        {"Data", [] { return standard(QStandardPaths::GenericDataLocation); }},
        {"LocalData", [] { return standard(QStandardPaths::GenericDataLocation); }},
        {"Config", [] { return standard(QStandardPaths::GenericConfigLocation); }},
        {"Cache", [] { return standard(QStandardPaths::GenericCacheLocation); }},
        {"Home", [] { return QDir::homePath(); }},
        {"Temp", [] { return QDir::tempPath(); }},
        {"Download", [] { return standard(QStandardPaths::DownloadLocation); }},
        {"Desktop", [] { return standard(QStandardPaths::DesktopLocation); }},
        {"Document", [] { return standard(QStandardPaths::DocumentsLocation); }},
        {"Picture", [] { return standard(QStandardPaths::PicturesLocation); }},
        {"Audio", [] { return standard(QStandardPaths::MusicLocation); }},
        {"Video", [] { return standard(QStandardPaths::MoviesLocation); }},
        {"Font", [] { return standard(QStandardPaths::FontsLocation); }},
        {"Runtime", [] { return standard(QStandardPaths::RuntimeLocation); }},
    };
    const auto found = directories.constFind(name);
    return found == directories.constEnd() ? QString() : QDir::toNativeSeparators((*found)());
}

void registerPathFacility(CommandRouter& router) {
    router.addSync("path|resolve_directory", CommandAccess::Facility, [](const CommandCall& call) {
        CommandArgs args(call);
        const QString name = args.string("directory");
        if (!args.ok())
            return args.failure();
        const QString directory = resolveDirectory(name);
        // An empty result can also mean that the system has no such location, and it is reported
        // with the same text.
        if (directory.isEmpty())
            return CommandResult::failure(QStringLiteral("unknown directory: ") + name);
        return CommandResult::success(directory);
    });
    router.addSync("path|join", CommandAccess::Facility, [](const CommandCall& call) {
        CommandArgs args(call);
        const QStringList paths = args.optionalStringList("paths");
        if (!args.ok())
            return args.failure();
        return CommandResult::success(normalized(joined(paths)));
    });
    router.addSync("path|resolve", CommandAccess::Facility, [](const CommandCall& call) {
        CommandArgs args(call);
        const QStringList paths = args.optionalStringList("paths");
        if (!args.ok())
            return args.failure();
        // Relative results are set against the current directory, absolute ones are kept. From
        // "/home/u", the parts "a" and "../b" join to "a/../b" and resolve to "/home/u/b".
        return CommandResult::success(normalized(QDir::current().absoluteFilePath(joined(paths))));
    });
    addPathFunction(router, "path|normalize",
                    [](const QString& path) { return QJsonValue(normalized(path)); });
    addPathFunction(router, "path|basename", [](const QString& path) { return QJsonValue(baseName(path)); });
    addPathFunction(router, "path|extname",
                    [](const QString& path) { return QJsonValue(extensionOf(path)); });
    addPathFunction(router, "path|is_absolute",
                    [](const QString& path) { return QJsonValue(QDir::isAbsolutePath(path)); });
    addPathFunction(router, "path|dirname", [](const QString& path) {
        const QString trimmed = withoutTrailingSlash(QDir::fromNativeSeparators(path));
        const qsizetype slash = trimmed.lastIndexOf('/');
        if (slash < 0)
            return QJsonValue(QStringLiteral("."));
        // A slash at 0 is the root itself and must be kept: "/a" gives "/", where left(0) would
        // give an empty text. "/a/b/" gives "/a", and a bare "a" has already given ".".
        return QJsonValue(QDir::toNativeSeparators(slash == 0 ? QStringLiteral("/") : trimmed.left(slash)));
    });
}
