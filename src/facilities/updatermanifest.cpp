/*
 * Turns the feed's JSON into a Release for one target, or into a text saying why it cannot be
 * used. The version, the date and the platform entry are checked in that order, and the first
 * problem ends the parse.
 */
#include "facilities/updatermanifest.h"

#include "facilities/updaterversion.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSysInfo>

namespace {
bool isRfc3339(const QString& text) {
    // The pattern checks the shape and QDateTime the values: 2024-02-30T10:00:00Z matches here but
    // is refused below because there is no such day.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}[Tt ]\d{2}:\d{2}:\d{2}(\.\d+)?([Zz]|[+-]\d{2}:\d{2})$)"));
    if (!pattern.match(text).hasMatch())
        return false;
    QString iso = text;
    // Index 10 is the separator after the ten characters of the date; a space or a small t there
    // becomes T before Qt parses the text.
    iso[10] = 'T';
    return QDateTime::fromString(iso.toUpper(), Qt::ISODateWithMs).isValid();
}

QString operatingSystemName() {
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("darwin");
#else
    return QStringLiteral("linux");
#endif
}

QString architectureName() {
    const QString arch = QSysInfo::currentCpuArchitecture();
    // Renames two of Qt's architecture names to the feed's spelling, so arm64 on macOS gives
    // "darwin-aarch64"; others, such as x86_64, pass unchanged.
    if (arch == QLatin1String("arm64"))
        return QStringLiteral("aarch64");
    if (arch == QLatin1String("i386"))
        return QStringLiteral("i686");
    return arch;
}
} // namespace

std::variant<Release, QString> parseReleaseManifest(const QJsonObject& manifest, const QString& target) {
    Release release;
    release.manifest = manifest;
    release.version = manifest.value("version").toString();
    if (!SemanticVersion::parse(release.version))
        return QStringLiteral("the release manifest has no valid version: ") + release.version;
    release.notes = manifest.value("notes").toString();

    const QJsonValue date = manifest.value("pub_date");
    if (!date.isUndefined() && !date.isNull()) {
        if (!date.isString() || !isRfc3339(date.toString()))
            return QStringLiteral("the release manifest has an invalid pub_date");
        release.date = date.toString();
    }

    // When "platforms" is present it alone decides: a missing target is an error, even if the top
    // level has a url.
    QJsonObject source = manifest;
    if (manifest.contains("platforms")) {
        const QJsonValue platform = manifest.value("platforms").toObject().value(target);
        if (!platform.isObject())
            return QStringLiteral("the release manifest has no entry for the platform ") + target;
        source = platform.toObject();
    }
    release.url = source.value("url").toString();
    release.signature = source.value("signature").toString();
    if (release.url.isEmpty())
        return QStringLiteral("the release manifest has no download URL for ") + target;
    if (release.signature.isEmpty())
        return QStringLiteral("the release manifest has no signature for ") + target;
    return release;
}

QString currentUpdateTarget() {
    return operatingSystemName() + '-' + architectureName();
}
