/*
 * Keeps the open windows as guarded pointers in the order they were added and finds them by a
 * linear search on the label. An entry can be null for a moment, so both readers skip nulls.
 */
#include "lib/windowregistry.h"

#include "lib/webwindow.h"

bool WindowRegistry::add(WebWindow* window) {
    if (find(window->label()))
        return false;
    m_windows.append(window);
    // The label is free again as soon as the window closes for good.
    connect(window, &WebWindow::closed, this, [this, window] { m_windows.removeAll(window); });
    // QObject clears its guarded pointers before it emits destroyed, so the entry can only be
    // found as null here.
    connect(window, &QObject::destroyed, this, [this] { m_windows.removeAll(nullptr); });
    return true;
}

WebWindow* WindowRegistry::find(const QString& label) const {
    for (const auto& window : m_windows)
        if (window && window->label() == label)
            return window;
    return nullptr;
}

QList<WebWindow*> WindowRegistry::windows() const {
    QList<WebWindow*> open;
    for (const auto& window : m_windows)
        if (window)
            open.append(window);
    return open;
}
