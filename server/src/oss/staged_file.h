#pragma once

#include <sodium.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace lumivale::server {

// A new object written beside the store and moved into place only when complete, so readers never
// see half a file. Removed on destruction unless the store took it.
class StagedFile {
public:
    explicit StagedFile(const std::filesystem::path& stagingDir);
    ~StagedFile();

    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    void append(std::string_view bytes);
    // Appends a whole file in chunks (parts of a resumable upload).
    void appendFile(const std::filesystem::path& file);
    // Flushes to disk; no more appends after it.
    void finish();

    const std::filesystem::path& path() const { return m_path; }
    std::uint64_t size() const { return m_size; }
    // Hex BLAKE2b-256 of the content, known after finish().
    const std::string& etag() const { return m_etag; }
    // The leading bytes, which show the file's format.
    const std::string& head() const { return m_head; }
    // The store moved the file away: nothing to clean up.
    void release() { m_released = true; }

private:
    std::filesystem::path m_path;
    int m_fd = -1;
    std::uint64_t m_size = 0;
    crypto_generichash_state m_hash;
    std::string m_etag;
    std::string m_head;
    bool m_released = false;
};

} // namespace lumivale::server
