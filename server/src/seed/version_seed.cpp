/*
 * Adds three past releases to the version log in one transaction. It has its own seed name, so it
 * is applied once, independently of the main demo seed's mark.
 */
#include "seed/version_seed.h"

#include "release/version_store.h"
#include "seed/seed_store.h"
#include "util/clock.h"

#include <array>
#include <string>
#include <string_view>

namespace lumivale::server {

namespace {

constexpr std::string_view kSeedName = "demo-versions";
// Kept in 64 bits: 60 days are 5,184,000,000 ms, more than a 32-bit int holds.
constexpr std::int64_t kDay = 24 * 60 * 60 * 1000;

struct DemoVersion {
    std::string_view version;
    std::int64_t daysAgo;
    std::string_view summary;
    std::string_view notice;
};

// Ages are days before the seeding, so the newest release is two days old whenever it runs.
constexpr std::array<DemoVersion, 3> kVersions{{
    {"0.9.0", 60, "## 首个预览版\n\n- 单聊与群聊\n- 好友与群组管理", "首个预览版，欢迎试用并反馈问题。"},
    {"0.9.5", 21, "## 体验优化\n\n- 消息列表更流畅\n- 新增托盘消息提醒", ""},
    {"1.0.0", 2, "## 正式版 🎉\n\n- 文件与图片上传\n- 自动更新\n- 主题定制",
     "# 1.0.0 正式版\n\n感谢每一位参与测试的朋友。本版本带来文件上传、自动更新与主题定制。"},
}};

} // namespace

bool seedVersionLog(Database& database) {
    return database.transaction([](SQLite::Database& connection) {
        const auto now = nowMillis();
        // Marked first; a repeated run stops here and adds no second copy.
        if (!SeedStore().markApplied(connection, kSeedName, now))
            return false;
        const VersionStore versions;
        for (const auto& version : kVersions)
            versions.insert(connection, {std::string(version.version), std::string(version.summary),
                                         std::string(version.notice), now - version.daysAgo * kDay});
        return true;
    });
}

} // namespace lumivale::server
