#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// A semantic version: MAJOR.MINOR.PATCH with an optional pre-release and build; a leading "v" is
// tolerated because release feeds often carry one.
struct SemanticVersion {
    quint64 major = 0;
    quint64 minor = 0;
    quint64 patch = 0;
    QStringList prerelease;

    static std::optional<SemanticVersion> parse(const QString& text);
};

// Negative, zero or positive as `a` precedes, equals or follows `b`; build metadata is ignored.
int compareVersions(const SemanticVersion& a, const SemanticVersion& b);
