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
    static constexpr auto kCloseNotice = "关闭请求，窗口将最小化而不是关闭。";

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
