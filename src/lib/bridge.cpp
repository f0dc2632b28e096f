/*
 * Connects one window's page to the host. The injected script sets up the page's side; after that,
 * calls go through invoke to the command router and return as a signal with the same call id,
 * while page events pass to the context after an origin check. Context and page are held weakly,
 * so each entry point checks them before use.
 */
#include "lib/bridge.h"

#include "lib/hostcontext.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEnginePage>

namespace {
QString readResource(const QString& path) {
    QFile file(path);
    // A resource that cannot be opened ends the process, since no page could reach the host
    // without these scripts.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing resource %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

} // namespace

Bridge::Bridge(HostContext* context, QString label, QWebEnginePage* page, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_label(std::move(label))
    , m_page(page) {}

QString Bridge::pageScript(const QString& label, const QStringList& applicationOrigins,
                           const QString& serviceDomain, bool opaque) {
    const QJsonObject config{{"label", label},
                             {"applicationOrigins", QJsonArray::fromStringList(applicationOrigins)},
                             {"remoteSuffix", '.' + serviceDomain},
                             {"opaque", opaque}};
    // Static, so both scripts are read once and reused for later windows.
    static const QString channelLibrary = readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    static const QString bridgeScript = readResource(QStringLiteral(":/lumivale/bridge.js"));
    // The function wrapper keeps the config and library names out of the page's globals. Passing
    // all three texts in one arg() call matters: chained calls would also replace any %2 or %3
    // inside text already inserted.
    return QStringLiteral("(function(){const __bridgeConfig = %1;\n%2\n%3\n})();")
        .arg(QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact)), channelLibrary,
             bridgeScript);
}

// Classifies the page's current address at each call, because the page may have navigated since
// the last one.
bool Bridge::callerAllowed() const {
    return m_context && m_page && m_context->originPolicy().classify(m_page->url()) != OriginKind::Other;
}

void Bridge::invoke(int callId, const QString& command, const QString& argsJson) {
    // The router may keep this callback beyond the bridge's lifetime; the weak pointer then turns
    // a late answer into nothing.
    const auto answer = [self = QPointer(this), callId](const CommandResult& result) {
        if (self)
            emit self->invokeResult(callId, result.ok, result.toJsonText());
    };
    if (!m_context || !m_page) {
        answer(CommandResult::failure(command + QStringLiteral(": window is closing")));
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument args = QJsonDocument::fromJson(argsJson.toUtf8(), &parseError);
    // Empty text and "null" both mean no arguments and continue with an empty object. Arrays,
    // plain values and malformed JSON are refused.
    if (!argsJson.isEmpty() && argsJson != QLatin1String("null") && !args.isObject()) {
        answer(CommandResult::failure(command + QStringLiteral(": arguments must be a JSON object")));
        return;
    }
    const CommandCall call{command, args.object(), m_label,
                           m_context->originPolicy().classify(m_page->url())};
    m_context->router().dispatch(call, answer);
}

void Bridge::emitEvent(const QString& event, const QString& payloadJson) {
    if (callerAllowed())
        m_context->emitEvent(event, payloadJson);
}

void Bridge::emitEventTo(const QString& label, const QString& event, const QString& payloadJson) {
    if (callerAllowed())
        m_context->emitEventTo(label, event, payloadJson);
}

// Stricter than callerAllowed: only the application's own pages count as listeners.
void Bridge::listening(const QString& event) {
    if (m_context && m_page && m_context->originPolicy().classify(m_page->url()) == OriginKind::Application)
        emit m_context->pageListening(m_label, event);
}
