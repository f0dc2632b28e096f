/*
 * Exercises the WebSocket commands of the host against real servers on the loopback interface. A
 * connect command answers a number, and that number both addresses later sends and names the event
 * channel on which incoming frames arrive. Tests act on the server's side through the collected
 * peers, then wait for the matching event. Client, server and waiting share one event loop, so
 * nothing arrives unless events are being processed.
 */
#include "commandcall.h"
#include "facilities/websocket.h"
#include "hostevents.h"
#include "lib/hostcontext.h"
#include "loopbackhttp.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>
#include <gtest/gtest.h>

namespace {
// The text reported when the peer vanishes without a close frame; other protocol errors share its
// first words but must differ after them.
constexpr auto kReset = "WebSocket protocol error: Connection reset without closing handshake";

class WebSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerWebSocketFacility(context);
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        // Peers are kept in order of arrival so that tests can act as the remote end. Each one
        // echoes text with a prefix, which tells a reply apart from the message that was sent.
        QObject::connect(&server, &QWebSocketServer::newConnection, &server, [this] {
            QWebSocket* peer = server.nextPendingConnection();
            peers.append(peer);
            QObject::connect(peer, &QWebSocket::textMessageReceived, peer,
                             [peer](const QString& text) { peer->sendTextMessage("echo:" + text); });
        });
    }

    QString url() const {
        return QStringLiteral("ws://127.0.0.1:%1/ws/?Authorization=t0k").arg(server.serverPort());
    }
    // Waits for the server's side as well, because the client may learn of the connection before
    // newConnection has run here. The wait ends at once if peers is not empty, so the list must be
    // cleared before a second connection whose peer is needed.
    double open() {
        const CommandResult opened =
            callCommand(context.router(), "websocket|connect",
                        {{"url", url()}, {"headers", QJsonObject{{"X-Client", "desktop"}}}});
        EXPECT_TRUE(opened.ok) << opened.error.toStdString();
        EXPECT_TRUE(waitUntil([this] { return !peers.isEmpty(); }));
        return opened.value.toDouble();
    }
    CommandResult send(double id, const QJsonObject& message) {
        return callCommand(context.router(), "websocket|send", {{"id", id}, {"message", message}});
    }
    QList<QJsonObject> frames(double id) const {
        QList<QJsonObject> payloads;
        for (const auto& event : events.on(QStringLiteral("websocket://%1").arg(id))) {
            EXPECT_EQ(event.target, "main") << "frames go to the calling window only";
            payloads.append(event.payload.toObject());
        }
        return payloads;
    }
    // Waits for the connection's frame number `index` (from 0).
    QJsonObject frame(double id, qsizetype index) {
        // Index 1 needs at least two frames. If the time runs out, value() answers an empty
        // object, so the caller's comparison fails instead of reading past the end of the list.
        waitUntil([&] { return frames(id).size() > index; });
        return frames(id).value(index);
    }

    HostContext context{OriginPolicy(QUrl("app://localhost"), "lumivale.chat")};
    HostEvents events{context};
    QWebSocketServer server{"test", QWebSocketServer::NonSecureMode};
    // The pointers are borrowed: a QWebSocketServer is the parent of the sockets it hands out and
    // deletes them with itself.
    QList<QWebSocket*> peers;
};

// Completes the opening handshake and then sends a frame with reserved bits set.
class MisbehavingServer : public QTcpServer {
public:
    MisbehavingServer() {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                const QByteArray request = socket->readAll();
                // 19 is the length of the header name with its colon and space, so start points at
                // the first character of the key.
                const qsizetype start = request.indexOf("Sec-WebSocket-Key: ") + 19;
                const QByteArray key = request.mid(start, request.indexOf('\r', start) - start);
                // The WebSocket standard's proof of a handshake: the client's key joined with this
                // fixed text, hashed with SHA-1 and written as base64. A wrong value would make
                // the client fail while connecting, before the bad frame matters.
                const QByteArray accept =
                    QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                             QCryptographicHash::Sha1)
                        .toBase64();
                socket->write(
                    "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                    "Sec-WebSocket-Accept: " +
                    accept + "\r\n\r\n");
                // The first byte is 1111 0001 in binary: final frame, all three reserved bits set,
                // text opcode. The second byte gives a length of zero. No extension was agreed
                // that would allow the reserved bits.
                socket->write(QByteArray::fromHex("f100"));
            });
        });
    }
};
} // namespace

TEST_F(WebSocketTest, RelaysFramesBothWaysWithTheGivenHeaders) {
    const double id = open();
    EXPECT_EQ(peers[0]->request().rawHeader("X-Client"), "desktop");
    EXPECT_EQ(peers[0]->requestUrl().query(), "Authorization=t0k");

    // The text itself looks like a JSON message, to show that it travels as an opaque string and
    // is not parsed on the way.
    EXPECT_EQ(send(id, {{"type", "Text"}, {"data", R"({"type":2,"data":null})"}}).toJsonText(), "null");
    EXPECT_EQ(frame(id, 0), (QJsonObject{{"type", "Text"}, {"data", R"(echo:{"type":2,"data":null})"}}));
    peers[0]->sendBinaryMessage(QByteArray::fromHex("00ff10"));
    // Bytes arrive as unsigned numbers: ff becomes 255, not -1. The index goes up by one per
    // frame, as the connection's earlier events stay in the list.
    EXPECT_EQ(frame(id, 1), (QJsonObject{{"type", "Binary"}, {"data", QJsonArray{0, 255, 16}}}));
    // The peer's QWebSocket answers a ping by itself with the same payload, so the echo handler
    // plays no part.
    ASSERT_TRUE(send(id, {{"type", "Ping"}, {"data", QJsonArray{7, 8}}}).ok);
    EXPECT_EQ(frame(id, 2), (QJsonObject{{"type", "Pong"}, {"data", QJsonArray{7, 8}}}));
}

TEST_F(WebSocketTest, AClientCloseHandsCodeAndReasonToThePeerAndEndsTheConnection) {
    const double id = open();
    QWebSocketProtocol::CloseCode peerCode = QWebSocketProtocol::CloseCodeNormal;
    QString peerReason;
    // The code and reason are read when the peer sees the disconnect. A reason that is no longer
    // empty then tells the wait below that this has happened.
    QObject::connect(peers[0], &QWebSocket::disconnected, peers[0], [&, peer = peers[0]] {
        peerCode = peer->closeCode();
        peerReason = peer->closeReason();
    });
    ASSERT_TRUE(send(id, {{"type", "Close"},
                          {"data", QJsonObject{{"code", 1000}, {"reason", "Disconnected by client"}}}})
                    .ok);
    EXPECT_EQ(frame(id, 0).value("type"), "Close");
    EXPECT_TRUE(waitUntil([&] { return !peerReason.isEmpty(); }));
    EXPECT_EQ(peerCode, QWebSocketProtocol::CloseCodeNormal);
    EXPECT_EQ(peerReason, "Disconnected by client");
    // Once closed, the id is forgotten, so a late send is refused like one to a connection that
    // never existed.
    EXPECT_EQ(send(id, {{"type", "Text"}, {"data", "late"}}).error,
              QStringLiteral("WebSocket connection not found: %1").arg(id));
    // Serves pending events first, so that a second closing event would be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(frames(id).size(), 1) << "a connection ends with one event";
}

TEST_F(WebSocketTest, HowAConnectionEndsDecidesTheLastEvent) {
    const double closedByPeer = open();
    peers[0]->close(QWebSocketProtocol::CloseCodeGoingAway, "restart");
    EXPECT_EQ(frame(closedByPeer, 0),
              (QJsonObject{{"type", "Close"}, {"data", QJsonObject{{"code", 1001}, {"reason", "restart"}}}}));

    // Without this, open() would not wait and peers[0] would still be the peer closed above.
    peers.clear();
    const double reset = open();
    // Drops the connection without a close frame, which has to be reported as an error and not as
    // a Close.
    peers[0]->abort();
    EXPECT_EQ(frame(reset, 0), (QJsonObject{{"type", "Error"}, {"data", kReset}}));

    MisbehavingServer misbehaving;
    const CommandResult opened =
        callCommand(context.router(), "websocket|connect",
                    {{"url", QStringLiteral("ws://127.0.0.1:%1/").arg(misbehaving.serverPort())}});
    // The handshake is correct, so connecting succeeds; the fault can only appear later, as an
    // event.
    ASSERT_TRUE(opened.ok) << opened.error.toStdString();
    const QJsonObject failure = frame(opened.value.toDouble(), 0);
    EXPECT_EQ(failure.value("type"), "Error");
    EXPECT_TRUE(failure.value("data").toString().startsWith("WebSocket protocol error: "))
        << failure.value("data").toString().toStdString();
    EXPECT_NE(failure.value("data"), kReset);
}

TEST_F(WebSocketTest, ConnectRejectsWhenNoConnectionOpens) {
    // With nothing registered it answers 404 instead of switching protocols, so the WebSocket
    // handshake fails.
    LoopbackHttp plainHttp;
    QTcpServer closed;
    // Listening briefly obtains a port that was free; after close() nothing accepts connections
    // there.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString refused = QStringLiteral("ws://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();
    const struct {
        QString url;
        const char* error; // empty: any explanation
    } cases[] = {
        {refused, ""},
        {plainHttp.url("/ws/").toString().replace("http:", "ws:"), ""},
        {"http://127.0.0.1/ws/", "invalid WebSocket URL: http://127.0.0.1/ws/"},
    };
    for (const auto& c : cases) {
        const CommandResult result = callCommand(context.router(), "websocket|connect", {{"url", c.url}});
        EXPECT_FALSE(result.ok) << c.url.toStdString();
        EXPECT_FALSE(result.error.isEmpty()) << c.url.toStdString();
        // An empty expected text starts with the terminating zero, so the exact comparison is
        // skipped and any non-empty message will do.
        if (*c.error)
            EXPECT_EQ(result.error, c.error);
    }
    // Failed attempts must leave no connection behind, so the id 1 is unknown.
    EXPECT_EQ(send(1, {{"type", "Text"}, {"data", "x"}}).error, "WebSocket connection not found: 1");
}
