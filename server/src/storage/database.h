#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>

#include <filesystem>
#include <mutex>
#include <type_traits>
#include <utility>

namespace lumivale::server {

// The service's one SQLite connection (WAL mode). Handlers run on several threads, so every use
// holds the connection exclusively; transactions are short and never wait on the network.
class Database {
public:
    explicit Database(const std::filesystem::path& file);

    template <class F> decltype(auto) withConnection(F&& use) {
        const std::scoped_lock lock(m_mutex);
        return std::forward<F>(use)(m_connection);
    }

    // All of `change` or nothing: an exception rolls it back.
    template <class F> decltype(auto) transaction(F&& change) {
        const std::scoped_lock lock(m_mutex);
        SQLite::Transaction transaction(m_connection, SQLite::TransactionBehavior::IMMEDIATE);
        if constexpr (std::is_void_v<std::invoke_result_t<F, SQLite::Database&>>) {
            std::forward<F>(change)(m_connection);
            transaction.commit();
        } else {
            auto result = std::forward<F>(change)(m_connection);
            transaction.commit();
            return result;
        }
    }

private:
    std::mutex m_mutex;
    SQLite::Database m_connection;
};

} // namespace lumivale::server
