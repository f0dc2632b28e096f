#pragma once

#include "lib/commandrouter.h"
#include "lib/originpolicy.h"
#include "lib/windowregistry.h"

#include <QObject>

// What every part of the host shares: the command router, the window registry and the origin policy.
class HostContext : public QObject {
    Q_OBJECT
public:
    HostContext(OriginPolicy originPolicy, QObject* parent = nullptr);

    CommandRouter& router() { return m_router; }
    WindowRegistry& windows() { return m_windows; }
    const OriginPolicy& originPolicy() const { return m_originPolicy; }

    // Events to the pages; a payload that is not JSON text is dropped.
    void emitEvent(const QString& event, const QString& payloadJson);
    bool emitEventTo(const QString& label, const QString& event, const QString& payloadJson);

signals:
    // Every event the host sends, for parts of the host (and tests) that follow them; an empty
    // target means every window.
    void eventSent(const QString& targetLabel, const QString& event, const QString& payloadJson);
    // A page of the application's own origin added its first handler for `event`.
    void pageListening(const QString& label, const QString& event);

private:
    CommandRouter m_router;
    WindowRegistry m_windows{this};
    OriginPolicy m_originPolicy;
};
