#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumivale::test {

// Column values as text; NULL is nothing.
using Row = std::vector<std::optional<std::string>>;
using Rows = std::vector<Row>;

// Runs `sql` on the service's database file, opened read-only (use it while the service is stopped).
Rows queryRows(const std::filesystem::path& database, const std::string& sql);

} // namespace lumivale::test
