/*
 * Answers HTTP requests on the loopback interface with bodies registered by path, so client code
 * can be tested within one process. Sockets are driven by the Qt event loop: a request is answered
 * only while events are processed, which waitUntil does between checks of its condition. An
 * answered request replaces the stored headers, and its connection is then closed.
 */
#include "loopbackhttp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>

LoopbackHttp::LoopbackHttp() {
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QUrl LoopbackHttp::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void LoopbackHttp::answer(QTcpSocket* socket) {
    // Requests here are GETs: everything up to the blank line.
    if (!socket->peek(socket->bytesAvailable()).contains("\r\n\r\n"))
        return;
    const QList<QByteArray> lines = socket->readAll().split('\n');
    const QList<QByteArray> requestLine = lines.value(0).split(' ');
    m_lastHeaders.clear();
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            m_lastHeaders.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    const Response response =
        m_responses.value(QString::fromUtf8(requestLine.value(1)), Response{404, "not found"});
    // The length is that of the full body even when cutAfter shortens what is sent, so the client
    // can tell that the transfer broke off.
    socket->write("HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\nContent-Length: " +
                  QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n\r\n");
    socket->write(response.cutAfter < 0 ? response.body : response.body.left(response.cutAfter));
    socket->disconnectFromHost();
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
