#pragma once

#include <QFile>
#include <QString>
#include <filesystem>

// A QString path in the platform's own file-name encoding.
inline std::filesystem::path toFsPath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}
