#pragma once

#include <QByteArray>
#include <QHash>
#include <QTcpServer>
#include <QUrl>
#include <functional>

// A tiny HTTP/1.1 server on a free loopback port answering fixed bodies by path.
class LoopbackHttp : public QObject {
public:
    struct Response {
        int status = 200;
        QByteArray body;
        // Sends only this many bytes of the body, then closes: a transfer cut short.
        qsizetype cutAfter = -1;
    };

    LoopbackHttp();
    void serve(const QString& path, Response response) { m_responses.insert(path, std::move(response)); }
    QUrl url(const QString& path) const;
    // The headers of the last request, names in lower case.
    const QHash<QByteArray, QByteArray>& lastHeaders() const { return m_lastHeaders; }

private:
    void answer(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QString, Response> m_responses;
    QHash<QByteArray, QByteArray> m_lastHeaders;
};

// Serves events until `done` holds or the time is up.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000);
