#pragma once

#include "contact/apply_status.h"
#include "contact/social_rules.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumivale::server {

struct FriendApplication {
    std::int64_t id = 0;
    std::int64_t userId = 0;   // who applied
    std::int64_t targetId = 0; // who decides
    ChatApplyStatusType status = ChatApplyStatusType::Load;
};

// Friend applications. Every call runs on a connection the caller holds (inside its transaction); times
// are milliseconds since the epoch.
class ApplyStore {
public:
    // A new pending application, or the pending one of the same pair brought up with the new greeting
    // and unread again; answers its id.
    std::int64_t submit(SQLite::Database& connection, std::int64_t from, std::int64_t to,
                        const std::string& msg, std::int64_t now) const;
    std::optional<FriendApplication> find(SQLite::Database& connection, std::int64_t id) const;
    // The pending application of `from` to `to`, if any.
    std::optional<std::int64_t> pending(SQLite::Database& connection, std::int64_t from,
                                        std::int64_t to) const;
    // Answers false when the application was no longer pending.
    bool settle(SQLite::Database& connection, std::int64_t id, ChatApplyStatusType status,
                std::int64_t now) const;

    // Applications received, newest first: `applyId`, `userId`, `user`, `msg`, `createTime`, `status`.
    CountedPage received(SQLite::Database& connection, std::int64_t targetId, PageNumber asked) const;
    void markRead(SQLite::Database& connection, std::int64_t targetId,
                  const std::vector<std::int64_t>& ids) const;
    std::int64_t unread(SQLite::Database& connection, std::int64_t targetId) const;
};

} // namespace lumivale::server
