/*
 * Sums file sizes and counts files and folders below a root by recursion. All levels add to one
 * DirStats, which is dropped when a message comes back, so partial totals are not returned. A
 * 10-byte file beside a folder holding a 5-byte file gives size 15, 2 files and 1 folder; the root
 * is not counted.
 */
#include "desktops/commands/dirstats.h"

#include "lib/fspath.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {
QString systemText(const std::error_code& error) {
    return QString::fromLocal8Bit(error.message().c_str());
}

std::optional<QString> walk(const fs::path& directory, DirStats& stats) {
    std::error_code error;
    fs::directory_iterator it(directory, error);
    if (error)
        return QStringLiteral("读取目录失败: ") + systemText(error);
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            return QStringLiteral("读取目录项失败: ") + systemText(error);
        const fs::path entry = it->path();
        // Follows links, so a linked file adds the size of its target.
        const fs::file_status status = fs::status(entry, error);
        if (error)
            return QStringLiteral("获取文件元数据失败: ") + systemText(error);
        if (fs::is_regular_file(status)) {
            const auto size = fs::file_size(entry, error);
            if (error)
                return QStringLiteral("获取文件元数据失败: ") + systemText(error);
            stats.totalSize += size;
            ++stats.fileCount;
        } else if (fs::is_directory(status)) {
            // The status describes the link's target, so the entry itself is asked. Skipping it
            // here also keeps it out of dirCount.
            if (it->is_symlink(error))
                continue;
            ++stats.dirCount;
            if (auto failure = walk(entry, stats))
                return failure;
        }
    }
    // A failed increment leaves an end iterator, which ends the loop; without this test a
    // cut-short listing would pass as complete.
    if (error)
        return QStringLiteral("读取目录项失败: ") + systemText(error);
    return std::nullopt;
}
} // namespace

std::variant<DirStats, QString> scanDirStats(const QString& path) {
    const fs::path root = toFsPath(path);
    std::error_code error;
    const fs::file_status status = fs::status(root, error);
    if (error || !fs::exists(status))
        return QStringLiteral("路径不存在");
    if (!fs::is_directory(status))
        return QStringLiteral("路径不是目录");
    DirStats stats;
    if (auto failure = walk(root, stats))
        return *failure;
    return stats;
}
