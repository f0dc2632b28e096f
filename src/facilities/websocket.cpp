#include "facilities/websocket.h"

#include "lib/commandargs.h"
#include "lib/hostcontext.h"
#include "lib/jsontext.h"
#include "lib/webwindow.h"

#include <QJsonArray>
#include <QNetworkRequest>
#include <QTimer>
#include <QWebSocket>

namespace {
constexpr auto kProtocolError = "WebSocket protocol error: ";
constexpr auto kResetWithoutHandshake = "Connection reset without closing handshake";
// A peer that accepts the connection but never answers the opening handshake must not leave the
// caller waiting for ever.
constexpr int kOpenTimeoutMs = 30000;

// The cast to quint8 matters where char is signed: the byte 0xFF becomes 255, not -1.
QJsonArray bytesJson(const QByteArray& bytes) {
    QJsonArray array;
    for (const char byte : bytes)
        array.append(int(quint8(byte)));
    return array;
}

// Missing or null data is an empty payload, while nullopt means the value was not an array of
// bytes.
std::optional<QByteArray> bytesFrom(const QJsonValue& value) {
    if (value.isUndefined() || value.isNull())
        return QByteArray();
    if (!value.isArray())
        return std::nullopt;
    QByteArray bytes;
    for (const QJsonValue& item : value.toArray()) {
        // An item that is not a number becomes -1 and fails the range test; 256 and 1.5 are
        // refused as well.
        const double byte = item.toDouble(-1);
        if (byte < 0 || byte > 255 || byte != int(byte))
            return std::nullopt;
        bytes.append(char(int(byte)));
    }
    return bytes;
}

class WebSocketConnections : public QObject {
public:
    explicit WebSocketConnections(HostContext& context)
        : QObject(&context)
        , m_context(context) {}

    void connectTo(const CommandCall& call, const CommandReply& reply);
    CommandResult send(const CommandCall& call);

private:
    struct Connection {
        QWebSocket* socket = nullptr;
        QString label;
        // Set by the connected signal. It decides whether the ending rejects the pending connect
        // or is sent as an event.
        bool open = false;
        // Set when the socket announces that it is closing; without it a disconnect is reported as
        // a reset.
        bool closingHandshake = false;
        // The first error recorded for the connection; it takes precedence over the close code
        // when the ending is reported.
        QString error;
    };

    Connection* find(qint64 id) {
        const auto found = m_connections.find(id);
        return found == m_connections.end() ? nullptr : &*found;
    }
    void emitFrame(qint64 id, const QString& type, const QJsonValue& data = QJsonValue::Undefined);
    void finish(qint64 id, const CommandReply& reply);

    HostContext& m_context;
    QHash<qint64, Connection> m_connections;
    qint64 m_nextId = 1;
};

// Takes the window label from the entry, so nothing is sent for an id that has already ended.
void WebSocketConnections::emitFrame(qint64 id, const QString& type, const QJsonValue& data) {
    const Connection* connection = find(id);
    if (!connection)
        return;
    QList<QPair<QString, QJsonValue>> fields{{"type", type}};
    if (!data.isUndefined())
        fields.append({"data", data});
    m_context.emitEventTo(connection->label, QStringLiteral("websocket://%1").arg(id),
                          orderedObjectText(fields));
}

// The one event that ends an open connection, or the rejection of a connect that never opened.
void WebSocketConnections::finish(qint64 id, const CommandReply& reply) {
    const auto found = m_connections.find(id);
    if (found == m_connections.end())
        return;
    // A copy, so that the socket and the flags stay usable after the entry is removed below.
    const Connection connection = *found;
    if (!connection.open) {
        reply(CommandResult::failure(connection.error.isEmpty() ? connection.socket->errorString()
                                                                : connection.error));
    } else if (!connection.error.isEmpty()) {
        emitFrame(id, "Error", QString::fromLatin1(kProtocolError) + connection.error);
    } else if (!connection.closingHandshake) {
        emitFrame(id, "Error", QString::fromLatin1(kProtocolError) + QLatin1String(kResetWithoutHandshake));
    } else if (connection.socket->closeCode() == QWebSocketProtocol::CloseCodeProtocolError) {
        // Frames this end could not accept, or the peer saying the same of ours.
        const QString reason = connection.socket->closeReason();
        emitFrame(id, "Error",
                  QString::fromLatin1(kProtocolError) +
                      (reason.isEmpty() ? QStringLiteral("invalid frame") : reason));
    } else {
        emitFrame(id, "Close",
                  QJsonObject{{"code", int(connection.socket->closeCode())},
                              {"reason", connection.socket->closeReason()}});
    }
    // Must follow the events above, because emitFrame needs the entry. Once it is gone, a second
    // call for this id returns early, which keeps the ending to a single report.
    m_connections.remove(id);
    // Deferred because this can run inside one of the socket's own signals, where deleting it
    // directly would pull it away from under its caller.
    connection.socket->deleteLater();
}

// Replies at once for bad arguments, URL or headers. After that the reply comes either from the
// connected handler, with the id, or from finish, with the failure.
void WebSocketConnections::connectTo(const CommandCall& call, const CommandReply& reply) {
    CommandArgs args(call);
    const QUrl url(args.string("url"));
    const QJsonObject headers = args.optionalObject("headers");
    if (!args.ok())
        return reply(args.failure());
    if (!url.isValid() || (url.scheme() != QLatin1String("ws") && url.scheme() != QLatin1String("wss")))
        return reply(CommandResult::failure(QStringLiteral("invalid WebSocket URL: ") + url.toString()));
    QNetworkRequest request(url);
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        if (!it.value().isString())
            return reply(CommandResult::failure(QStringLiteral("header %1 must be a string").arg(it.key())));
        request.setRawHeader(it.key().toUtf8(), it.value().toString().toUtf8());
    }

    const qint64 id = m_nextId++;
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // Inserted before the signals are connected and the socket is opened, as the handlers find
    // their state through this entry. The remaining members keep their defaults, so the connection
    // starts as not open.
    m_connections.insert(id, {socket, call.windowLabel});

    connect(socket, &QWebSocket::connected, this, [this, id, reply] {
        if (Connection* connection = find(id)) {
            connection->open = true;
            reply(CommandResult::success(double(id)));
        }
    });
    connect(socket, &QWebSocket::aboutToClose, this, [this, id] {
        if (Connection* connection = find(id))
            connection->closingHandshake = true;
    });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this, id, socket, reply](QAbstractSocket::SocketError error) {
                // Before opening, an error ends the attempt here. Afterwards it is only
                // remembered, and the disconnected signal brings the ending that reports it.
                Connection* connection = find(id);
                if (!connection)
                    return;
                // A peer that just goes away is told apart by the missing closing handshake.
                if (error != QAbstractSocket::RemoteHostClosedError && connection->error.isEmpty())
                    connection->error = socket->errorString();
                if (!connection->open) {
                    // If abort itself emits disconnected, finish runs inside it and the call below
                    // finds no entry. `connection` must not be used after this line.
                    socket->abort();
                    finish(id, reply);
                }
            });
    connect(socket, &QWebSocket::disconnected, this, [this, id, reply] { finish(id, reply); });
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, id](const QString& text) { emitFrame(id, "Text", text); });
    connect(socket, &QWebSocket::binaryMessageReceived, this,
            [this, id](const QByteArray& bytes) { emitFrame(id, "Binary", bytesJson(bytes)); });
    connect(socket, &QWebSocket::pong, this,
            [this, id](quint64, const QByteArray& payload) { emitFrame(id, "Pong", bytesJson(payload)); });

    // A window's connections end with it.
    if (WebWindow* window = m_context.windows().find(call.windowLabel)) {
        // The socket is the context object of both connections, so they go away with it. The
        // window may emit closed and later be destroyed, hence the close may be asked for twice.
        const auto closeGoingAway = [socket] { socket->close(QWebSocketProtocol::CloseCodeGoingAway); };
        connect(window, &WebWindow::closed, socket, closeGoingAway);
        connect(window, &QObject::destroyed, socket, closeGoingAway);
    }
    // With the socket as context the timer is dropped if the socket is deleted first; a connection
    // that has opened within the 30 seconds is left alone.
    QTimer::singleShot(kOpenTimeoutMs, socket, [this, id, socket, reply] {
        Connection* connection = find(id);
        if (!connection || connection->open)
            return;
        // Set before the abort, which can already reach finish through the disconnected signal and
        // would otherwise report another text.
        connection->error = QStringLiteral("the WebSocket handshake timed out");
        socket->abort();
        finish(id, reply);
    });
    // Comes last so that the handlers and the timeout are in place before the socket can signal
    // anything.
    socket->open(request);
}

// Success means the frame was handed to the socket, not that the peer received it. A connection
// still in its handshake is answered as not found.
CommandResult WebSocketConnections::send(const CommandCall& call) {
    CommandArgs args(call);
    const qint64 id = qint64(args.number("id"));
    const QJsonObject message = args.optionalObject("message");
    if (!args.ok())
        return args.failure();
    const auto found = m_connections.find(id);
    if (found == m_connections.end() || !found->open)
        return CommandResult::failure(QStringLiteral("WebSocket connection not found: %1").arg(id));
    QWebSocket& socket = *found->socket;
    const QString type = message.value("type").toString();
    const QJsonValue data = message.value("data");

    // Text whose data is not a string falls through to the unsupported message at the end.
    if (type == QLatin1String("Text") && data.isString()) {
        socket.sendTextMessage(data.toString());
    } else if (type == QLatin1String("Binary") || type == QLatin1String("Ping")) {
        const std::optional<QByteArray> bytes = bytesFrom(data);
        if (!bytes)
            return CommandResult::failure(type + QStringLiteral(" data must be an array of bytes"));
        // ping returns nothing and sendBinaryMessage a byte count; the cast to void gives both
        // branches the same type.
        type == QLatin1String("Ping") ? socket.ping(*bytes) : void(socket.sendBinaryMessage(*bytes));
    } else if (type == QLatin1String("Close")) {
        const QJsonObject frame = data.toObject();
        // A missing or non-integer code becomes the normal closure, 1000. The entry stays until
        // the socket reports that it is disconnected, and finish then sends the Close event.
        const int code = frame.value("code").toInt(QWebSocketProtocol::CloseCodeNormal);
        socket.close(QWebSocketProtocol::CloseCode(code), frame.value("reason").toString());
    } else {
        // Pongs answer pings by themselves; nothing else is a frame.
        return CommandResult::failure(QStringLiteral("unsupported WebSocket message: ") +
                                      toJsonText(message));
    }
    return CommandResult::success();
}
} // namespace

void registerWebSocketFacility(HostContext& context) {
    // Parented to the context, which destroys it; the two handlers keep the raw pointer and depend
    // on it living that long.
    auto* connections = new WebSocketConnections(context);
    context.router().add("websocket|connect", CommandAccess::Facility,
                         [connections](const CommandCall& call, const CommandReply& reply) {
                             connections->connectTo(call, reply);
                         });
    context.router().addSync("websocket|send", CommandAccess::Facility,
                             [connections](const CommandCall& call) { return connections->send(call); });
}
