/*
 * Uses a local socket server named by a key as both the lock and the channel between processes. A
 * later process connects, writes one JSON object with its arguments and directory, and
 * disconnects; the running process reads it then and emits secondInstance. Callers try
 * forwardToPrimary first, then listen, and forward again if listen fails.
 */
#include "desktops/setup/singleinstance.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>

namespace {
constexpr int kConnectTimeoutMs = 1000;
constexpr qint64 kMaxMessageBytes = 64 * 1024;
} // namespace

SingleInstance::SingleInstance(QString key, QObject* parent)
    : QObject(parent)
    , m_key(std::move(key)) {}

QString SingleInstance::keyFor(const QString& identifier, const QString& dataDirectory) {
    // Hashing gives a name of fixed length and plain characters whatever the path holds; 16 hex
    // digits keep 64 bits of the digest.
    const QByteArray digest = QCryptographicHash::hash(dataDirectory.toUtf8(), QCryptographicHash::Sha256);
    return identifier + '-' + QString::fromLatin1(digest.toHex().left(16));
}

bool SingleInstance::forwardToPrimary(const QString& key, const QStringList& arguments,
                                      const QString& workingDirectory) {
    QLocalSocket socket;
    socket.connectToServer(key);
    // No connection within a second counts as no running process.
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    const QJsonObject message{{"args", QJsonArray::fromStringList(arguments)}, {"cwd", workingDirectory}};
    socket.write(QJsonDocument(message).toJson(QJsonDocument::Compact));
    socket.flush();
    socket.disconnectFromServer();
    // Pending bytes are still written while the socket closes. Waiting lets them leave before the
    // local socket object is destroyed, as no event loop runs here yet.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectTimeoutMs);
    return true;
}

bool SingleInstance::listen() {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_key)) {
        // A socket left by a crashed process answers nobody: take it over.
        QLocalSocket probe;
        // The probe matters because removeServer would also take the socket away from a process
        // that is still alive.
        probe.connectToServer(m_key);
        if (probe.waitForConnected(kConnectTimeoutMs))
            return false;
        QLocalServer::removeServer(m_key);
        if (!m_server->listen(m_key))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            socket->setReadBufferSize(kMaxMessageBytes);
            // The disconnect marks the end of the message, so no length is sent. Text that is not
            // a JSON object still emits the signal, with empty arguments and directory.
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
                const QJsonObject message = QJsonDocument::fromJson(socket->readAll()).object();
                socket->deleteLater();
                QStringList arguments;
                for (const auto& value : message.value("args").toArray())
                    arguments.append(value.toString());
                emit secondInstance(arguments, message.value("cwd").toString());
            });
        }
    });
    return true;
}

void SingleInstance::release() {
    if (m_server)
        m_server->close();
}
