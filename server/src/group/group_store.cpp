#include "group/group_store.h"

#include <SQLiteCpp/Statement.h>

namespace lumivale::server {

nlohmann::json GroupStore::members(SQLite::Database& connection, std::int64_t roomId) const {
    SQLite::Statement query(connection, R"sql(
SELECT u.id, u.nickname, u.username, u.avatar, m.role FROM room_members m JOIN users u ON u.id = m.user_id
WHERE m.room_id = ? ORDER BY m.role, m.joined_at, u.id)sql");
    query.bind(1, roomId);
    auto list = nlohmann::json::array();
    while (query.executeStep())
        list.push_back({{"userId", std::to_string(query.getColumn(0).getInt64())},
                        {"nickName", query.getColumn(1).getString()},
                        {"username", query.getColumn(2).getString()},
                        {"avatar", query.getColumn(3).getString()},
                        {"role", query.getColumn(4).getInt()}});
    return list;
}

} // namespace lumivale::server
