/*
 * Replaces an executable by staging the new bytes in a hidden temporary file in the same directory
 * and renaming that over the target, which keeps the rename within one directory.
 */
#include "facilities/updaterinstall.h"

#include "lib/fspath.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>

QString replaceExecutable(const QString& executable, const QByteArray& package) {
    const QFileInfo target(executable);
    QTemporaryFile staged(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                          QStringLiteral(".update-XXXXXX"));
    if (!staged.open())
        return QStringLiteral("cannot write beside %1: %2").arg(executable, staged.errorString());
    if (staged.write(package) != package.size() || !staged.flush())
        return QStringLiteral("cannot write the update: ") + staged.errorString();
    // Keeps the old program's permissions and makes sure the owner can read and run the new one.
    staged.setPermissions(target.permissions() | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
    staged.close();

    std::error_code error;
#if defined(Q_OS_WIN)
    // A running executable cannot be replaced on Windows, but it can be moved aside.
    const std::filesystem::path aside = toFsPath(executable + QStringLiteral(".old"));
    // The result is not looked at, as the next call overwrites `error`; a first update has no .old
    // file to remove.
    std::filesystem::remove(aside, error);
    std::filesystem::rename(toFsPath(executable), aside, error);
    if (error)
        return QStringLiteral("cannot move the running program aside: ") +
               QString::fromStdString(error.message());
#endif
    std::filesystem::rename(toFsPath(staged.fileName()), toFsPath(executable), error);
    if (error) {
#if defined(Q_OS_WIN)
        std::error_code restoreError;
        std::filesystem::rename(aside, toFsPath(executable), restoreError);
#endif
        return QStringLiteral("cannot replace %1: %2")
            .arg(executable, QString::fromStdString(error.message()));
    }
    // On the failure paths the destructor deletes the staged file; after the rename there is
    // nothing left to clean up.
    staged.setAutoRemove(false);
    return {};
}
