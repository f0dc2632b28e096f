/*
 * Fills the version log with three demo versions, guarded by a named row in applied_seeds. The
 * marker and the versions are written in one transaction call, and the marker goes first because
 * its insert decides whether the rest runs. Later calls return false even if the demo versions
 * have since been deleted.
 */
#include "release/version_seed.h"

#include "util/clock.h"

#include <SQLiteCpp/Statement.h>

#include <array>
#include <string>
#include <string_view>

namespace lumivale::server {

namespace {

constexpr std::string_view kSeedName = "demo-versions";
// Milliseconds, 86400000 per day.
constexpr std::int64_t kDay = 24 * 60 * 60 * 1000;

struct DemoVersion {
    std::string_view version;
    std::int64_t daysAgo;
    std::string_view summary;
    std::string_view notice;
};

constexpr std::array<DemoVersion, 3> kVersions{{
    {"0.9.0", 60, "## 首个预览版\n\n- 单聊与群聊\n- 好友与群组管理", "首个预览版，欢迎试用并反馈问题。"},
    {"0.9.5", 21, "## 体验优化\n\n- 消息列表更流畅\n- 新增托盘消息提醒", ""},
    {"1.0.0", 2, "## 正式版 🎉\n\n- 文件与图片上传\n- 自动更新\n- 主题定制",
     "# 1.0.0 正式版\n\n感谢每一位参与测试的朋友。本版本带来文件上传、自动更新与主题定制。"},
}};

} // namespace

bool seedVersionLog(Database& database) {
    return database.transaction([](SQLite::Database& connection) {
        SQLite::Statement mark(connection,
                               "INSERT OR IGNORE INTO applied_seeds (name, applied_at) VALUES (?, ?)");
        mark.bind(1, std::string(kSeedName));
        mark.bind(2, nowMillis());
        // exec returns the number of changed rows; 0 means that the marker was already there and
        // the insert was ignored.
        if (mark.exec() == 0)
            return false;
        // One clock reading keeps the gaps between versions exact. Version 0.9.0 lands 60 *
        // 86400000 = 5184000000 ms back, which needs 64 bits, and 1.0.0, with the fewest days, is
        // the newest of the three.
        const auto now = nowMillis();
        for (const auto& version : kVersions) {
            SQLite::Statement insert(connection, "INSERT INTO app_versions (version, notice_summary, notice,"
                                                 " created_at, updated_at) VALUES (?, ?, ?, ?, ?)");
            insert.bind(1, std::string(version.version));
            insert.bind(2, std::string(version.summary));
            insert.bind(3, std::string(version.notice));
            insert.bind(4, now - version.daysAgo * kDay);
            insert.bind(5, now - version.daysAgo * kDay);
            insert.exec();
        }
        return true;
    });
}

} // namespace lumivale::server
