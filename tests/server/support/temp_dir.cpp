/*
 * Creates a uniquely named directory and deletes its whole tree on destruction, ignoring errors
 * because a destructor must not throw.
 */
#include "support/temp_dir.h"

#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <system_error>

namespace lumivale::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumivale-test-XXXXXX").string();
    // mkdtemp writes the chosen name into pattern itself.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary directory");
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace lumivale::test
