/*
 * Checks the two decisions behind an update check: which of two versions is newer, and which
 * package in a release manifest suits a given target. Both run on plain values without network or
 * host. Version parsing yields an empty result for text it refuses, while manifest parsing yields
 * either a release or a message, and the tests look at which alternative came back before reading
 * it.
 */
#include "facilities/updatermanifest.h"
#include "facilities/updaterversion.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

TEST(SemanticVersion, OrdersReleasesAsSemanticVersioningDoes) {
    // Numeric parts compare as numbers, so beta.2 precedes beta.11 although text order would
    // reverse them. The three main numbers decide first: 1.0.1-alpha is newer than 1.0.0 even
    // though it is a pre-release.
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"1.0.1", "1.0.0", 1},
        {"1.0.0", "1.0.0", 0},
        {"v1.0.0", "1.0.0", 0},
        {"1.10.0", "1.9.0", 1}, // numbers, not text
        {"2.0.0", "1.99.99", 1},
        {"0.9.9", "1.0.0", -1},
        {"1.0.0-alpha", "1.0.0", -1}, // a pre-release precedes its release
        {"1.0.0-alpha", "1.0.0-alpha.1", -1},
        {"1.0.0-alpha.1", "1.0.0-alpha.beta", -1}, // numeric identifiers first
        {"1.0.0-beta.2", "1.0.0-beta.11", -1},
        {"1.0.0-rc.1", "1.0.0-beta.11", 1},
        {"1.0.0+build.7", "1.0.0", 0}, // build metadata does not count
        {"1.0.1-alpha", "1.0.0", 1},
    };
    for (const auto& c : cases) {
        const auto a = SemanticVersion::parse(c.a);
        const auto b = SemanticVersion::parse(c.b);
        ASSERT_TRUE(a && b) << c.a << " " << c.b;
        const int order = compareVersions(*a, *b);
        // Only the sign of the result matters, so it is reduced to -1, 0 or 1: a result of 7 gives
        // 1 - 0 = 1. Swapping the arguments must flip the sign, which catches a comparison that is
        // right in one direction only.
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " vs " << c.b;
        EXPECT_EQ((compareVersions(*b, *a) > 0) - (compareVersions(*b, *a) < 0), -c.order)
            << c.b << " vs " << c.a;
    }
}

TEST(SemanticVersion, RefusesWhatIsNotAVersion) {
    // All three numbers are required, without leading zeros. The rule against leading zeros also
    // covers numeric pre-release parts, hence 1.0.0-01, and a hyphen must be followed by
    // something.
    for (const char* text :
         {"", "1", "1.0", "1.0.0.0", "01.0.0", "1.0.0-", "1.0.0-01", "a.b.c", "1.0.0 beta"})
        EXPECT_FALSE(SemanticVersion::parse(text)) << text;
}

namespace {
QJsonObject json(const char* text) {
    // Text that is not a JSON object gives an empty object here, so a typing mistake in a test
    // manifest shows up as a missing version.
    return QJsonDocument::fromJson(QByteArray(text)).object();
}
} // namespace

TEST(ReleaseManifest, ReadsTheRunningTargetsPackage) {
    // Two platforms are listed and the wanted one comes second in the text, so simply taking the
    // first entry would be noticed.
    const auto perTarget = parseReleaseManifest(
        json(R"({"version":"1.2.0","notes":"fixes","pub_date":"2024-05-01T10:00:00.123+08:00",
                 "platforms":{"windows-x86_64":{"url":"https://w","signature":"sw"},
                              "linux-x86_64":{"url":"https://l","signature":"sl"}}})"),
        "linux-x86_64");
    // The message is built only when the assertion fails, and then the variant holds the QString,
    // so std::get does not throw.
    ASSERT_TRUE(std::holds_alternative<Release>(perTarget)) << std::get<QString>(perTarget).toStdString();
    const Release& release = std::get<Release>(perTarget);
    EXPECT_EQ(release.version, "1.2.0");
    EXPECT_EQ(release.notes, "fixes");
    // The date is passed on as written, with its milliseconds and offset, rather than converted to
    // UTC.
    EXPECT_EQ(release.date, "2024-05-01T10:00:00.123+08:00");
    EXPECT_EQ(release.url, "https://l");
    EXPECT_EQ(release.signature, "sl");

    // Without a platforms object, the package at the top level serves whatever target is asked
    // for. The notes and the date may be absent; a missing date stays empty.
    const auto single = parseReleaseManifest(json(R"({"version":"1.2.0","url":"https://u","signature":"s"})"),
                                             "windows-x86_64");
    ASSERT_TRUE(std::holds_alternative<Release>(single));
    EXPECT_EQ(std::get<Release>(single).url, "https://u");
    EXPECT_EQ(std::get<Release>(single).date, QString());
}

TEST(ReleaseManifest, FailsTheCheckWhenTheTargetCannotBeUpdated) {
    // The pub_date cases cover a word, a thirteenth month, a time without an offset and a number
    // instead of text. Leaving the date out is allowed, but a date that is present must be valid.
    // A missing version gives the same message as a bad one, with nothing after the colon.
    const struct {
        const char* manifest;
        const char* error;
    } cases[] = {
        {R"({"version":"1.2.0","platforms":{"windows-x86_64":{"url":"u","signature":"s"}}})",
         "the release manifest has no entry for the platform linux-x86_64"},
        {R"({"version":"1.2.0","platforms":{"linux-x86_64":{"signature":"s"}}})",
         "the release manifest has no download URL for linux-x86_64"},
        {R"({"version":"1.2.0","platforms":{"linux-x86_64":{"url":"u"}}})",
         "the release manifest has no signature for linux-x86_64"},
        // A package at the top level does not stand in for a missing platform entry.
        {R"({"version":"1.2.0","url":"u","signature":"s","platforms":{}})",
         "the release manifest has no entry for the platform linux-x86_64"},
        {R"({"version":"1.2.0","signature":"s"})",
         "the release manifest has no download URL for linux-x86_64"},
        {R"({"version":"1.2.0","url":"u","signature":"s","pub_date":"yesterday"})",
         "the release manifest has an invalid pub_date"},
        {R"({"version":"1.2.0","url":"u","signature":"s","pub_date":"2024-13-01T00:00:00Z"})",
         "the release manifest has an invalid pub_date"},
        {R"({"version":"1.2.0","url":"u","signature":"s","pub_date":"2024-05-01T10:00:00"})",
         "the release manifest has an invalid pub_date"},
        {R"({"version":"1.2.0","url":"u","signature":"s","pub_date":1714557600})",
         "the release manifest has an invalid pub_date"},
        {R"({"version":"next","url":"u","signature":"s"})",
         "the release manifest has no valid version: next"},
        {R"({"url":"u","signature":"s"})", "the release manifest has no valid version: "},
    };
    for (const auto& c : cases) {
        const auto result = parseReleaseManifest(json(c.manifest), "linux-x86_64");
        // Stops the test before std::get<QString>, which would throw if a manifest were accepted
        // by mistake.
        ASSERT_TRUE(std::holds_alternative<QString>(result)) << c.manifest;
        EXPECT_EQ(std::get<QString>(result), QLatin1String(c.error)) << c.manifest;
    }
}
