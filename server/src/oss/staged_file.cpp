/*
 * Bytes are streamed to a randomly named file while a running hash, a byte count and the leading
 * bytes are kept beside it, so nothing has to be read back. The constructor opens the file, the
 * append methods feed it, and finish, called once, syncs and closes it and turns the hash into the
 * ETag. Whoever moves the file away must call release, or the destructor deletes it.
 */
#include "oss/staged_file.h"

#include "oss/file_signature.h"

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace lumivale::server {

namespace {

constexpr std::size_t kEtagBytes = 32;

// 12 random bytes become 24 hex digits, and the buffer's 25th place holds the terminating zero.
std::string randomName() {
    unsigned char random[12];
    randombytes_buf(random, sizeof random);
    char hex[2 * sizeof random + 1];
    sodium_bin2hex(hex, sizeof hex, random, sizeof random);
    return fmt::format("{}.part", hex);
}

[[noreturn]] void fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

StagedFile::StagedFile(const std::filesystem::path& stagingDir)
    : m_path(stagingDir / randomName()) {
    std::filesystem::create_directories(stagingDir);
    // O_EXCL makes a name clash fail instead of writing into another upload's file.
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (m_fd < 0)
        fail("cannot create a staging file");
    // The output length is a parameter of BLAKE2b itself, so finish must ask for the same
    // kEtagBytes as given here.
    crypto_generichash_init(&m_hash, nullptr, 0, kEtagBytes);
}

StagedFile::~StagedFile() {
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_released) {
        // The error_code overload is used because a destructor must not throw.
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
}

void StagedFile::append(std::string_view bytes) {
    crypto_generichash_update(&m_hash, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // Takes just what the head still lacks: with 4 bytes missing and 10 arriving, the first 4 are
    // copied.
    if (m_head.size() < kSignatureBytes)
        m_head.append(bytes.substr(0, kSignatureBytes - m_head.size()));
    // One write may take less than it was offered: of 100 bytes, 60 may go out, and the next round
    // sends the other 40.
    while (!bytes.empty()) {
        const auto written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot write a staging file");
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        m_size += static_cast<std::uint64_t>(written);
    }
}

void StagedFile::appendFile(const std::filesystem::path& file) {
    const int in = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        fail("cannot open an uploaded part");
    std::array<char, 64 * 1024> buffer;
    while (true) {
        const auto got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(in);
            fail("cannot read an uploaded part");
        }
        if (got == 0)
            break;
        append({buffer.data(), static_cast<std::size_t>(got)});
    }
    ::close(in);
}

void StagedFile::finish() {
    if (::fsync(m_fd) != 0)
        fail("cannot flush a staging file");
    ::close(m_fd);
    // Tells the destructor that the descriptor is already closed. When fsync fails this is not
    // reached, and the destructor closes it.
    m_fd = -1;
    std::array<unsigned char, kEtagBytes> digest;
    crypto_generichash_final(&m_hash, digest.data(), digest.size());
    std::array<char, 2 * kEtagBytes + 1> hex;
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    m_etag = hex.data();
}

} // namespace lumivale::server
