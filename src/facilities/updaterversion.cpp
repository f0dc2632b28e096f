/*
 * Parses semantic versions and orders them by the three numbers first, then by pre-release
 * identifiers from left to right. Build metadata is matched by the pattern but not stored, so it
 * cannot affect the order.
 */
#include "facilities/updaterversion.h"

#include <QRegularExpression>

namespace {
int compareNumbers(quint64 a, quint64 b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Also true for an empty string, but the pattern in parse does not let an empty identifier
// through.
bool isNumeric(const QString& identifier) {
    for (const QChar c : identifier)
        if (!c.isDigit())
            return false;
    return true;
}

// Numeric identifiers compare as numbers and sort before alphanumeric ones.
int compareIdentifiers(const QString& a, const QString& b) {
    const bool aNumeric = isNumeric(a);
    const bool bNumeric = isNumeric(b);
    // Comparing as numbers puts beta.10 after beta.9, where a text comparison would do the
    // opposite.
    if (aNumeric && bNumeric)
        return compareNumbers(a.toULongLong(), b.toULongLong());
    if (aNumeric != bNumeric)
        return aNumeric ? -1 : 1;
    return QString::compare(a, b, Qt::CaseSensitive) < 0 ? -1 : (a == b ? 0 : 1);
}
} // namespace

std::optional<SemanticVersion> SemanticVersion::parse(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^v?(0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*))"
        R"((?:-((?:0|[1-9]\d*|\d*[A-Za-z-][0-9A-Za-z-]*)(?:\.(?:0|[1-9]\d*|\d*[A-Za-z-][0-9A-Za-z-]*))*))?)"
        R"((?:\+[0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*)?$)"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern sets no limit on digits, so a number too large for 64 bits matches and is
    // refused through these flags.
    bool ok[3] = {};
    SemanticVersion version{match.captured(1).toULongLong(&ok[0]),
                            match.captured(2).toULongLong(&ok[1]),
                            match.captured(3).toULongLong(&ok[2]),
                            {}};
    if (!ok[0] || !ok[1] || !ok[2])
        return std::nullopt;
    // Group 4 excludes the hyphen: 1.0.0-beta.2 gives "beta" and "2".
    if (match.hasCaptured(4))
        version.prerelease = match.captured(4).split('.');
    return version;
}

int compareVersions(const SemanticVersion& a, const SemanticVersion& b) {
    for (const int order : {compareNumbers(a.major, b.major), compareNumbers(a.minor, b.minor),
                            compareNumbers(a.patch, b.patch)})
        if (order != 0)
            return order;
    // A release follows its own pre-releases.
    if (a.prerelease.isEmpty() || b.prerelease.isEmpty())
        return compareNumbers(a.prerelease.isEmpty(), b.prerelease.isEmpty());
    for (qsizetype i = 0; i < qMin(a.prerelease.size(), b.prerelease.size()); ++i)
        if (const int order = compareIdentifiers(a.prerelease[i], b.prerelease[i]); order != 0)
            return order;
    // With equal leading identifiers the shorter list comes first: 1.0.0-alpha precedes
    // 1.0.0-alpha.1.
    return compareNumbers(a.prerelease.size(), b.prerelease.size());
}
