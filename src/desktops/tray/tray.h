#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

class HostContext;
class QMenu;
class QTimer;
class WindowFactory;

// The one tray icon, its menu, and the click and hover events it sends to every window.
class Tray : public QObject {
    Q_OBJECT
public:
    Tray(HostContext& context, WindowFactory& factory, QObject* parent = nullptr);
    ~Tray() override;

    QSystemTrayIcon* icon() const { return m_icon; }
    QMenu* menu() const { return m_menu; }

    // What the menu entries do, by id.
    void trigger(const QString& entryId);

signals:
    void restartRequested();

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void pollHover();

    HostContext& m_context;
    WindowFactory& m_factory;
    QMenu* m_menu = nullptr;
    QSystemTrayIcon* m_icon = nullptr;
    QTimer* m_hoverTimer = nullptr;
    bool m_hovering = false;
};
