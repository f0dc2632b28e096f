#pragma once

#include <QString>
#include <cstdint>
#include <variant>

struct DirStats {
    std::uint64_t totalSize = 0;
    std::uint64_t fileCount = 0;
    std::uint64_t dirCount = 0;
};

// Walks a directory tree depth first; the first failure ends the walk with its message.
// Links to directories are not walked (a link to an ancestor would never end); files reached
// through links are counted. Memory grows with the depth only.
std::variant<DirStats, QString> scanDirStats(const QString& path);
