/*
 * Runs one GET and turns the reply's signals into the started, chunk and finished callbacks. The
 * shared StreamState records whether started was called and keeps an error returned by the chunk
 * handler, which outranks what Qt reports.
 */
#include "facilities/downloadstream.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <memory>

namespace {
int httpStatus(const QNetworkReply& reply) {
    // Gives 0 when no HTTP answer came, which the tests for 400 and above let through.
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

struct StreamState {
    DownloadStreamHandlers handlers;
    bool started = false;
    QString error;
};
} // namespace

void streamDownload(QNetworkAccessManager& network, const QNetworkRequest& request,
                    DownloadStreamHandlers handlers) {
    QNetworkReply* reply = network.get(request);
    auto state = std::make_shared<StreamState>(StreamState{std::move(handlers)});

    const auto consume = [reply, state] {
        // Read before the checks, so the body of an error answer is drained and dropped.
        const QByteArray chunk = reply->readAll();
        if (!state->error.isEmpty() || httpStatus(*reply) >= 400)
            return;
        if (!state->started) {
            state->started = true;
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            state->handlers.started(length.isValid() ? std::optional<qint64>(length.toLongLong())
                                                     : std::nullopt);
        }
        if (chunk.isEmpty())
            return;
        // Stored before abort(), which can emit finished before it returns; that handler needs
        // this text.
        state->error = state->handlers.chunk(chunk);
        if (!state->error.isEmpty())
            reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, consume);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, state, consume] {
        // Takes the remaining data, and calls started for an empty body that never raised
        // readyRead.
        consume();
        QString error = state->error;
        // Tested before reply->error(), which is also set for these answers, to give a text such
        // as "HTTP 404 Not Found".
        if (error.isEmpty() && httpStatus(*reply) >= 400)
            error = QStringLiteral("HTTP %1 %2")
                        .arg(httpStatus(*reply))
                        .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        else if (error.isEmpty() && reply->error() != QNetworkReply::NoError)
            error = reply->errorString();
        reply->deleteLater();
        state->handlers.finished(error);
    });
}
