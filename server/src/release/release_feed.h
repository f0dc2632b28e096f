#pragma once

#include "release/minisign_key.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumivale::server {

// The latest release as described by `<release dir>/release.json`:
//   {"version": "1.2.3", "notes": "…", "pub_date": "2026-12-01T08:00:00Z",
//    "platforms": {"linux-x86_64": {"file": "Lumivale_1.2.3_amd64.AppImage"}, …}}
// Package files sit beside it and are served under /release/. Every package is signed once, at start.
class ReleaseFeed {
public:
    struct Package {
        std::string target;
        std::string file;
        std::string signature; // base64 of the whole .minisig text, as updaters take it
    };

    // Throws with the reason when the directory does not hold a usable release.
    ReleaseFeed(const std::filesystem::path& dir, const MinisignSecretKey& key);

    // The manifest, with package URLs below `baseUrl` (scheme and authority, no trailing slash).
    nlohmann::json manifest(std::string_view baseUrl) const;
    // Whether the release has a package for the target (e.g. "linux-x86_64").
    bool offers(std::string_view target) const;
    // The package file when `name` is one of this release's packages.
    std::optional<std::filesystem::path> packageFile(std::string_view name) const;

private:
    std::filesystem::path m_dir;
    std::string m_version;
    std::optional<std::string> m_notes;
    std::optional<std::string> m_pubDate;
    std::vector<Package> m_packages;
};

} // namespace lumivale::server
