/*
 * Sends host events to pages as JSON text, to one window or to all. Each event is checked,
 * announced through eventSent for followers inside the host, then passed to the window's bridge.
 */
#include "lib/hostcontext.h"

#include "lib/bridge.h"
#include "lib/webwindow.h"

#include <QJsonDocument>

namespace {
bool isJsonText(const QString& text) {
    QJsonParseError error;
    // The brackets let a bare scalar parse as a document: `null` is checked as `[null]`.
    QJsonDocument::fromJson('[' + text.toUtf8() + ']', &error);
    return error.error == QJsonParseError::NoError;
}
} // namespace

HostContext::HostContext(OriginPolicy originPolicy, QObject* parent)
    : QObject(parent)
    , m_originPolicy(std::move(originPolicy)) {}

void HostContext::emitEvent(const QString& event, const QString& payloadJson) {
    if (!isJsonText(payloadJson))
        return;
    emit eventSent(QString(), event, payloadJson);
    for (WebWindow* window : m_windows.windows())
        if (window->bridge())
            emit window->bridge()->hostEvent(event, payloadJson);
}

bool HostContext::emitEventTo(const QString& label, const QString& event, const QString& payloadJson) {
    WebWindow* window = m_windows.find(label);
    if (!isJsonText(payloadJson))
        return false;
    // Announced before the window is checked, so followers see the event even when no page can
    // take it and the result is false.
    emit eventSent(label, event, payloadJson);
    if (!window || !window->bridge())
        return false;
    emit window->bridge()->hostEvent(event, payloadJson);
    return true;
}
