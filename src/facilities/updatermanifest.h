#pragma once

#include <QJsonObject>
#include <QString>
#include <variant>

// One release as the feed describes it for the running target.
struct Release {
    QString version;
    QString notes;
    QString date; // RFC 3339 text, empty when the feed gives none
    QString url;
    QString signature;
    QJsonObject manifest;
};

// Reads a release manifest: `platforms` keyed by target, or `url` and `signature` at the top
// level. Answers the release or why the manifest is unusable for `target`.
std::variant<Release, QString> parseReleaseManifest(const QJsonObject& manifest, const QString& target);

// The feed's key for this build, e.g. "linux-x86_64" or "windows-x86_64".
QString currentUpdateTarget();
