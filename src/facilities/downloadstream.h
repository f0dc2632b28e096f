#pragma once

#include <QString>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkRequest;

// What a streamed GET reports, on the calling thread's event loop.
struct DownloadStreamHandlers {
    // Once, when the answer's headers are in: the expected size when the server gives one.
    std::function<void(std::optional<qint64> total)> started;
    // Every chunk of the body; an error text stops the transfer with that error.
    std::function<QString(const QByteArray& chunk)> chunk;
    // Once at the end: empty on success, else why it failed.
    std::function<void(const QString& error)> finished;
};

// Streams the body of a GET chunk by chunk; error answers (HTTP 4xx and 5xx) fail without a body.
void streamDownload(QNetworkAccessManager& network, const QNetworkRequest& request,
                    DownloadStreamHandlers handlers);
