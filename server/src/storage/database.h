#pragma once

#include "storage/connection.h"

#include <SQLiteCpp/Transaction.h>

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace lumivale::server {

// The service's SQLite database in WAL mode: one writer connection held exclusively for each
// transaction, and a few read-only connections so queries never wait behind a write. Transactions
// are short and never wait on the network.
class Database {
public:
    static constexpr std::size_t kDefaultReaders = 4;

    explicit Database(const std::filesystem::path& file, std::size_t readers = kDefaultReaders);

    // Queries only, on a reader of its own; it sees every transaction committed before it started.
    template <class F> decltype(auto) withConnection(F&& use) {
        const ReaderLease reader(*this);
        return std::forward<F>(use)(reader.connection());
    }

    // All of `change` or nothing: an exception rolls it back.
    template <class F> decltype(auto) transaction(F&& change) {
        const std::scoped_lock lock(m_writerMutex);
        SQLite::Transaction transaction(m_writer, SQLite::TransactionBehavior::IMMEDIATE);
        if constexpr (std::is_void_v<std::invoke_result_t<F, Connection&>>) {
            std::forward<F>(change)(m_writer);
            transaction.commit();
        } else {
            auto result = std::forward<F>(change)(m_writer);
            transaction.commit();
            return result;
        }
    }

private:
    // A reader taken from the idle ones (waiting when all are busy) and handed back at the end.
    class ReaderLease {
    public:
        explicit ReaderLease(Database& database);
        ~ReaderLease();
        ReaderLease(const ReaderLease&) = delete;
        ReaderLease& operator=(const ReaderLease&) = delete;
        Connection& connection() const { return *m_connection; }

    private:
        Database& m_database;
        Connection* m_connection = nullptr;
    };

    std::mutex m_writerMutex;
    Connection m_writer;
    std::vector<std::unique_ptr<Connection>> m_readers;
    std::mutex m_readersMutex;
    std::condition_variable m_readerFreed;
    std::vector<Connection*> m_idleReaders;
};

} // namespace lumivale::server
