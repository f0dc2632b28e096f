/*
 * Answers page requests for the application's own scheme from the embedded asset table: a request
 * is checked, resolved to an asset, decompressed in memory and handed to the engine as a buffer.
 */
#include "lib/assetscheme.h"

#include "lib/appconfig.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

AssetSchemeHandler::AssetSchemeHandler(AssetTable table, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent)
    , m_table(table) {}

void AssetSchemeHandler::registerScheme() {
    QWebEngineUrlScheme scheme(AppConfig::kAppScheme);
    // Host syntax gives addresses a host but no port or user part, so the origin consists of
    // scheme and host.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setDefaultPort(QWebEngineUrlScheme::PortUnspecified);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled |
                    QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void AssetSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    if (url.host() != QLatin1String("localhost")) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // Fully decoded, so that a percent-encoded request path is compared with the table's paths as
    // plain text.
    const QByteArray path = url.path(QUrl::FullyDecoded).toUtf8();
    const EmbeddedAsset* asset = m_table.resolve(std::string_view(path.constData(), path.size()));
    if (!asset) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const auto bytes = AssetTable::decompress(*asset);
    if (!bytes) {
        job->fail(QWebEngineUrlRequestJob::RequestFailed);
        return;
    }
    // The engine reads the buffer after this method returns. The job owns it, and the QByteArray
    // holds its own copy of the bytes, so nothing depends on the local string.
    auto* buffer = new QBuffer(job);
    buffer->setData(QByteArray(bytes->data(), qsizetype(bytes->size())));
    job->reply(QByteArray(asset->mimeType), buffer);
}
