#include "storage/database.h"

#include <stdexcept>
#include <string>

namespace lumivale::server {

namespace {

constexpr int kBusyTimeoutMs = 5000;

} // namespace

Database::Database(const std::filesystem::path& file)
    : m_connection(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE) {
    m_connection.setBusyTimeout(kBusyTimeoutMs);
    const std::string mode = m_connection.execAndGet("PRAGMA journal_mode = WAL").getString();
    if (mode != "wal")
        throw std::runtime_error("cannot switch " + file.string() + " to WAL mode (got " + mode + ")");
    // NORMAL is durable across application crashes in WAL mode and much cheaper than FULL.
    m_connection.exec("PRAGMA synchronous = NORMAL");
    m_connection.exec("PRAGMA foreign_keys = ON");
}

} // namespace lumivale::server
