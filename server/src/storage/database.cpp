#include "storage/database.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace lumivale::server {

Database::Database(const std::filesystem::path& file, std::size_t readers)
    : m_writer(file, Connection::Access::ReadWrite) {
    const std::string mode = m_writer.execAndGet("PRAGMA journal_mode = WAL").getString();
    if (mode != "wal")
        throw std::runtime_error("cannot switch " + file.string() + " to WAL mode (got " + mode + ")");
    // NORMAL is durable across application crashes in WAL mode and much cheaper than FULL.
    m_writer.exec("PRAGMA synchronous = NORMAL");
    m_writer.exec("PRAGMA foreign_keys = ON");
    // Opened after the switch to WAL, which the file keeps: readers then never block the writer.
    for (std::size_t i = 0; i < std::max<std::size_t>(readers, 1); ++i) {
        m_readers.push_back(std::make_unique<Connection>(file, Connection::Access::ReadOnly));
        m_idleReaders.push_back(m_readers.back().get());
    }
}

Database::ReaderLease::ReaderLease(Database& database)
    : m_database(database) {
    std::unique_lock lock(database.m_readersMutex);
    database.m_readerFreed.wait(lock, [&] { return !database.m_idleReaders.empty(); });
    m_connection = database.m_idleReaders.back();
    database.m_idleReaders.pop_back();
}

Database::ReaderLease::~ReaderLease() {
    {
        const std::scoped_lock lock(m_database.m_readersMutex);
        m_database.m_idleReaders.push_back(m_connection);
    }
    m_database.m_readerFreed.notify_one();
}

} // namespace lumivale::server
