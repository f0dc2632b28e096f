#pragma once

#include <QColor>
#include <QString>
#include <optional>

// The colour opaque windows are made in: the page's background, as the page last set it. It is kept
// in the user's host settings so the next start builds its windows in it before any page paints.
class WindowBackground {
public:
    static constexpr auto kDefault = "#ffffff";

    WindowBackground();

    // "#rgb" or "#rrggbb"; nothing for any other text.
    static std::optional<QColor> parse(const QString& text);

    const QColor& colour() const { return m_colour; }
    void remember(const QColor& colour);

private:
    QColor m_colour;
};
