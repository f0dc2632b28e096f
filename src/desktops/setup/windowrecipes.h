#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

// What a close request does to a window built from a recipe.
enum class CloseBehaviour {
    HideWithNotice,   // refused, the notice is printed and the window hides
    RefuseWithNotice, // refused, the notice is printed, the window stays
    RefuseSilently,
    Close,
};

struct WindowRecipe {
    QString label;
    QString route;
    QString title;
    QSize innerSize;
    std::optional<QSize> minimumSize;
    bool resizable = true;
    bool centred = true;
    std::optional<QPoint> position;
    bool visible = false;
    bool alwaysOnTop = false;
    bool focused = true;
    bool skipTaskbar = false;
    bool shadow = true;
    bool decorations = false;
    bool transparent = true;
    bool hideOnFocusLoss = false;
    CloseBehaviour closeBehaviour = CloseBehaviour::Close;
};

namespace WindowRecipes {
inline constexpr auto kCloseNotice = "关闭请求，窗口将最小化而不是关闭。";

// The fixed recipes of `main`, `login` and `msgbox`; nothing for other labels.
std::optional<WindowRecipe> fixed(const QString& label, bool shadow);
// An `extend` window showing the given application route and title.
WindowRecipe extend(const QString& route, const QString& title, bool shadow);
} // namespace WindowRecipes
