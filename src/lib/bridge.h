#pragma once

#include <QObject>
#include <QPointer>

class HostContext;
class QWebEnginePage;

// The object one window's page talks to over its web channel. Calls carry JSON text, so values
// cross the channel unchanged; results come back through invokeResult with the page's call id.
class Bridge : public QObject {
    Q_OBJECT
public:
    Bridge(HostContext* context, QString label, QWebEnginePage* page, QObject* parent);

    const QString& label() const { return m_label; }

    // The script that defines window.__LUMIVALE_HOST__ for a window with this label. In an opaque
    // window it also marks the document (data-window-opaque="true") so the page draws no rounded
    // corners or shadow margin there.
    static QString pageScript(const QString& label, const QStringList& applicationOrigins,
                              const QString& serviceDomain, bool opaque);

public slots:
    void invoke(int callId, const QString& command, const QString& argsJson);
    void emitEvent(const QString& event, const QString& payloadJson);
    void emitEventTo(const QString& label, const QString& event, const QString& payloadJson);
    // The page added its first handler for `event`.
    void listening(const QString& event);

signals:
    void invokeResult(int callId, bool ok, const QString& json);
    void hostEvent(const QString& event, const QString& payloadJson);

private:
    bool callerAllowed() const;

    QPointer<HostContext> m_context;
    QString m_label;
    QPointer<QWebEnginePage> m_page;
};
