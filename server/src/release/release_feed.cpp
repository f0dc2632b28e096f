/*
 * Loads a release description, validates it and signs its packages, then answers questions about
 * them from memory. All checks and signatures happen in the constructor, so an object that exists
 * holds a valid version, at least one package and a signature for each. The const methods only
 * read that state: the manifest lists targets with their URLs and signatures, and a file name from
 * such a URL leads back to the path through packageFile.
 */
#include "release/release_feed.h"

#include "oss/object_key.h"
#include "release/minisign_signer.h"
#include "util/base64.h"
#include "util/clock.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <stdexcept>

namespace lumivale::server {

namespace {

constexpr std::string_view kDescription = "release.json";

[[noreturn]] void refuse(const std::filesystem::path& dir, std::string_view why) {
    throw std::runtime_error(fmt::format("the release directory {} is not usable: {}", dir.string(), why));
}

// Missing and null both count as absent, while a value of another type, such as a number for
// `notes`, stops the load. Empty text counts as present.
std::optional<std::string> optionalText(const nlohmann::json& json, const char* field,
                                        const std::filesystem::path& dir) {
    if (!json.contains(field) || json[field].is_null())
        return std::nullopt;
    if (!json[field].is_string())
        refuse(dir, fmt::format("{} must be text", field));
    return json[field].get<std::string>();
}

} // namespace

ReleaseFeed::ReleaseFeed(const std::filesystem::path& dir, const MinisignSecretKey& key)
    : m_dir(dir) {
    std::ifstream in(dir / kDescription);
    if (!in)
        refuse(dir, fmt::format("no readable {}", kDescription));
    // With exceptions turned off, malformed JSON yields a discarded value, which is not an object
    // and so is refused by the same check.
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object())
        refuse(dir, fmt::format("{} is not a JSON object", kDescription));

    static const std::regex semver(R"(^\d+\.\d+\.\d+(-[0-9A-Za-z.-]+)?(\+[0-9A-Za-z.-]+)?$)");
    static const std::regex rfc3339(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|[+-]\d{2}:\d{2})$)");
    static const std::regex target(R"(^[a-z0-9_]+-[a-z0-9_]+$)");
    // An absent version becomes empty text, which the pattern rejects, so absence needs no check
    // of its own.
    m_version = optionalText(json, "version", dir).value_or("");
    if (!std::regex_match(m_version, semver))
        refuse(dir, "version must be a semantic version");
    m_notes = optionalText(json, "notes", dir);
    m_pubDate = optionalText(json, "pub_date", dir);
    if (m_pubDate && !std::regex_match(*m_pubDate, rfc3339))
        refuse(dir, "pub_date must be an RFC 3339 time");
    if (!json.contains("platforms") || !json["platforms"].is_object() || json["platforms"].empty())
        refuse(dir, "platforms must name at least one target");

    // Read once, in seconds, so that every package of this load carries the same timestamp in its
    // trusted comment.
    const auto timestamp = nowMillis() / 1000;
    for (const auto& [name, platform] : json["platforms"].items()) {
        if (!std::regex_match(name, target))
            refuse(dir, fmt::format("'{}' is not a target such as linux-x86_64", name));
        // A platform entry that is not an object ends up without a file and is refused below with
        // the target's name. The description itself is also barred from being offered as a
        // package.
        const auto file = platform.is_object() ? optionalText(platform, "file", dir) : std::nullopt;
        // One plain file name beside release.json, never a path out of the directory.
        if (!file || file->find('/') != std::string::npos || !isSafeObjectKey(*file) ||
            *file == kDescription || !std::filesystem::is_regular_file(dir / *file))
            refuse(dir, fmt::format("platform {} needs the name of a package file in the directory", name));
        const auto comment = fmt::format("timestamp:{}\tfile:{}\thashed", timestamp, *file);
        // Signing reads the whole package now. If the file is replaced while the feed lives, the
        // stored signature no longer matches it, so a new release needs a new ReleaseFeed.
        m_packages.push_back({name, *file, encodeBase64(signFileMinisign(key, dir / *file, comment))});
    }
}

nlohmann::json ReleaseFeed::manifest(std::string_view baseUrl) const {
    auto platforms = nlohmann::json::object();
    for (const auto& package : m_packages)
        platforms[package.target] = {{"url", fmt::format("{}/release/{}", baseUrl, package.file)},
                                     {"signature", package.signature}};
    nlohmann::json manifest = {{"version", m_version}, {"platforms", std::move(platforms)}};
    // Absent notes and dates are left out of the manifest altogether, not written as null.
    if (m_notes)
        manifest["notes"] = *m_notes;
    if (m_pubDate)
        manifest["pub_date"] = *m_pubDate;
    return manifest;
}

bool ReleaseFeed::offers(std::string_view target) const {
    return std::ranges::any_of(m_packages,
                               [target](const Package& package) { return package.target == target; });
}

// The requested name is only compared with the known packages and the path is built from the
// stored name, so other files in the directory can't be reached through here.
std::optional<std::filesystem::path> ReleaseFeed::packageFile(std::string_view name) const {
    for (const auto& package : m_packages) {
        if (package.file == name)
            return m_dir / package.file;
    }
    return std::nullopt;
}

} // namespace lumivale::server
