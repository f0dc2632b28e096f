#include "oss/service_secret.h"

#include <fmt/format.h>
#include <sodium.h>

#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace lumivale::server {

namespace {

constexpr std::string_view kGeneratedName = "service.secret";
constexpr std::size_t kMinimumBytes = 32;

// A deployment's own file is text and may end with a line break; the generated key is raw random
// bytes, any of which may be a line-break character, so it is taken byte for byte.
enum class LineEnd { Trim, Keep };

std::string readSecret(const std::filesystem::path& file, LineEnd lineEnd) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(fmt::format("cannot read the secret file {}", file.string()));
    std::string secret((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (lineEnd == LineEnd::Trim && !secret.empty() && (secret.back() == '\n' || secret.back() == '\r'))
        secret.pop_back();
    if (secret.size() < kMinimumBytes)
        throw std::runtime_error(
            fmt::format("the secret file {} holds fewer than {} bytes", file.string(), kMinimumBytes));
    return secret;
}

std::string generateSecret(const std::filesystem::path& file) {
    std::string secret(kMinimumBytes, '\0');
    randombytes_buf(secret.data(), secret.size());
    // O_EXCL: two services sharing a data directory must not overwrite each other's key.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return readSecret(file, LineEnd::Keep);
    const bool written = ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size());
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!written || !synced) {
        std::filesystem::remove(file);
        throw std::runtime_error(fmt::format("cannot write the secret file {}", file.string()));
    }
    return secret;
}

} // namespace

std::string loadServiceSecret(const std::optional<std::filesystem::path>& file,
                              const std::filesystem::path& dataDir) {
    if (file)
        return readSecret(*file, LineEnd::Trim);
    const auto generated = dataDir / kGeneratedName;
    return std::filesystem::exists(generated) ? readSecret(generated, LineEnd::Keep)
                                              : generateSecret(generated);
}

} // namespace lumivale::server
