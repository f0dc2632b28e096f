/*
 * Runs the tray icon: fills its menu from a table, raises a window on a click and polls the cursor
 * to produce hover events. Menu entries go through trigger by their id, which other code can call
 * too. Pages hear of clicks and hovering through events sent by the context, while a restart is
 * only signalled here and carried out by the start sequence.
 */
#include "desktops/tray/tray.h"

#include "desktops/setup/entrywindow.h"
#include "facilities/tray.h"
#include "lib/appconfig.h"
#include "lib/hostcontext.h"
#include "lib/hostlog.h"
#include "lib/jsontext.h"
#include "lib/webwindow.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>

namespace {
// Ten checks a second, so entering or leaving is noticed up to about 100 ms late, and a shorter
// visit can be missed.
constexpr int kHoverPollMs = 100;

struct MenuEntry {
    const char* id;
    const char* label;
};
// The ids must match the comparisons in trigger, where an unknown id does nothing. The order here
// is the order in the menu.
constexpr MenuEntry kEntries[] = {
    {"main_window", "主页"}, {"setting", "设置"}, {"to_host", "官网"}, {"restart", "重启"}, {"quit", "退出"},
};

// The cursor in physical screen pixels, as the client places the popup with them.
QString cursorPayload() {
    const QPoint logical = QCursor::pos();
    const QScreen* screen = QGuiApplication::screenAt(logical);
    // At a ratio of 1.5 the logical point (100, 40) becomes (150, 60). A cursor on no known screen
    // is sent unscaled.
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    return orderedObjectText({{"x", logical.x() * ratio}, {"y", logical.y() * ratio}});
}
} // namespace

Tray::Tray(HostContext& context, WindowFactory& factory, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_factory(factory) {
    // A menu accepts only a widget as parent, which Tray is not, so the destructor has to delete
    // it.
    m_menu = new QMenu();
    for (const auto& entry : kEntries) {
        QAction* action = m_menu->addAction(QString::fromUtf8(entry.label));
        action->setObjectName(QLatin1String(entry.id));
        connect(action, &QAction::triggered, this,
                [this, id = QString::fromLatin1(entry.id)] { trigger(id); });
    }
    m_icon = new QSystemTrayIcon(QGuiApplication::windowIcon(), this);
    m_icon->setObjectName(QLatin1String(kTrayIconId));
    m_icon->setToolTip(QString::fromUtf8(AppConfig::kChineseName));
    m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this, &Tray::onActivated);
    m_icon->show();

    // Tray icons report no hovering; where the platform tells the icon's place, follow the cursor.
    m_hoverTimer = new QTimer(this);
    m_hoverTimer->setInterval(kHoverPollMs);
    connect(m_hoverTimer, &QTimer::timeout, this, &Tray::pollHover);
    m_hoverTimer->start();
}

Tray::~Tray() {
    // The icon does not own its context menu. The icon and the timer are children of this object
    // and go with it.
    delete m_menu;
}

void Tray::onActivated(QSystemTrayIcon::ActivationReason reason) {
    // Only a plain click counts; double clicks, middle clicks and context menu requests send no
    // event.
    if (reason != QSystemTrayIcon::Trigger)
        return;
    if (WebWindow* main = m_context.windows().find(QStringLiteral("main"))) {
        main->reveal();
    } else {
        EntryWindow::reveal(m_context, m_factory);
    }
    // Sent after the window is raised, whichever one it was; the payload is the JSON text for
    // null.
    m_context.emitEvent(QStringLiteral("tray_click"), QStringLiteral("null"));
}

void Tray::pollHover() {
    const QRect area = m_icon->geometry();
    // Where the platform gives no geometry the rectangle is invalid, so this stays false and no
    // hover event is ever sent.
    const bool inside = area.isValid() && area.contains(QCursor::pos());
    // Only a change is reported, so a resting cursor does not repeat the event on each poll.
    if (inside == m_hovering)
        return;
    m_hovering = inside;
    m_context.emitEvent(inside ? QStringLiteral("tray_mouseenter") : QStringLiteral("tray_mouseleave"),
                        cursorPayload());
}

void Tray::trigger(const QString& entryId) {
    if (entryId == QLatin1String("main_window")) {
        // Window operations of the toolkit cannot fail, so only the creation reports an error.
        if (WebWindow* main = m_context.windows().find(QStringLiteral("main"))) {
            main->reveal();
        } else if (WebWindow* login = m_context.windows().find(QStringLiteral("login"))) {
            login->reveal();
        } else {
            QString error;
            if (!EntryWindow::createLoginWindow(m_factory, &error))
                HostLog::err(QStringLiteral("创建新窗口时出错: ") + error);
        }
    } else if (entryId == QLatin1String("setting")) {
        WebWindow* main = m_context.windows().find(QStringLiteral("main"));
        // The settings are a route inside `main`, so without that window the entry does nothing,
        // and `login` is not raised instead.
        if (!main)
            return;
        main->reveal();
        m_context.emitEvent(QStringLiteral("router"), QStringLiteral(R"({"message":"/setting"})"));
    } else if (entryId == QLatin1String("to_host")) {
        if (!QDesktopServices::openUrl(QUrl(AppConfig::siteUrl())))
            HostLog::err(QStringLiteral("打开官网时出错: no application opens ") + AppConfig::siteUrl());
    } else if (entryId == QLatin1String("restart")) {
        emit restartRequested();
    } else if (entryId == QLatin1String("quit")) {
        // Ends the event loop directly, so runHost returns 0. Unlike quit in Qt 6, exit does not
        // ask the windows to close first, so one that refuses closing cannot hold it back.
        QCoreApplication::exit(0);
    }
}
