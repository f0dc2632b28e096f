/*
 * Keeps the opaque windows' colour in memory and in an INI file, reading it at construction and
 * writing on change.
 */
#include "lib/windowbackground.h"

#include "lib/appconfig.h"

#include <QRegularExpression>
#include <QSettings>

namespace {
constexpr auto kKey = "window/backgroundColor";

QSettings hostSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(AppConfig::kIdentifier),
                     QStringLiteral("host"));
}
} // namespace

// A missing or malformed setting fails parse and falls back to kDefault.
WindowBackground::WindowBackground()
    : m_colour(parse(hostSettings().value(kKey).toString()).value_or(QColor(kDefault))) {}

std::optional<QColor> WindowBackground::parse(const QString& text) {
    // QColor alone would also accept names such as "red".
    static const QRegularExpression hex(QStringLiteral("^#(?:[0-9a-fA-F]{3}|[0-9a-fA-F]{6})$"));
    if (!hex.match(text).hasMatch())
        return std::nullopt;
    return QColor(text);
}

void WindowBackground::remember(const QColor& colour) {
    if (colour == m_colour)
        return;
    m_colour = colour;
    // name() writes six digits, so "#abc" is stored as "#aabbcc", which parse reads back.
    hostSettings().setValue(kKey, colour.name());
}
