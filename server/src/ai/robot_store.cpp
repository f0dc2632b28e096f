/*
 * Reads robot accounts from the users table with prepared statements. Both queries keep only rows
 * whose type is ROBOT and whose status is 1; one lists them by id, the other tests the given ids
 * one at a time.
 */
#include "ai/robot_store.h"

#include "model/user_type.h"

#include <SQLiteCpp/Statement.h>

namespace lumivale::server {

nlohmann::json RobotStore::robots(SQLite::Database& connection) const {
    SQLite::Statement query(
        connection,
        "SELECT id, nickname, username, avatar FROM users WHERE user_type = ? AND status = 1 ORDER BY id");
    query.bind(1, static_cast<int>(UserType::ROBOT));
    // An explicit array makes an empty result serialize as [] rather than null.
    auto list = nlohmann::json::array();
    while (query.executeStep())
        list.push_back({{"userId", std::to_string(query.getColumn(0).getInt64())},
                        {"nickname", query.getColumn(1).getString()},
                        {"nickName", query.getColumn(1).getString()},
                        {"username", query.getColumn(2).getString()},
                        {"avatar", query.getColumn(3).getString()}});
    return list;
}

std::vector<nlohmann::json> RobotStore::robotsAmong(SQLite::Database& connection,
                                                    const std::vector<std::int64_t>& userIds) const {
    SQLite::Statement query(
        connection, "SELECT nickname, avatar FROM users WHERE id = ? AND user_type = ? AND status = 1");
    std::vector<nlohmann::json> found;
    for (const auto id : userIds) {
        query.bind(1, id);
        query.bind(2, static_cast<int>(UserType::ROBOT));
        if (query.executeStep())
            found.push_back({{"userId", std::to_string(id)},
                             {"nickname", query.getColumn(0).getString()},
                             {"avatar", query.getColumn(1).getString()}});
        // The statement is prepared once and reused; without the reset SQLite would refuse the
        // next bind, as the statement is still mid-run.
        query.reset();
    }
    return found;
}

} // namespace lumivale::server
