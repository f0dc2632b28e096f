#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class WebWindow;

// The open windows by label; a label belongs to at most one window at a time.
class WindowRegistry : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // False when the label is taken.
    bool add(WebWindow* window);
    WebWindow* find(const QString& label) const;
    QList<WebWindow*> windows() const;

private:
    QList<QPointer<WebWindow>> m_windows;
};
