/*
 * Saves the body of a URL to a file and reports progress to the calling window. download() checks
 * the arguments, opens the target and starts streamDownload with handlers that share the file and
 * the expected size through shared pointers, because it returns before the transfer ends. Opening
 * comes before the request, so a path that cannot be written fails without network traffic. One
 * network manager, owned by the context, serves all calls.
 */
#include "facilities/download.h"

#include "facilities/downloadstream.h"
#include "lib/commandargs.h"
#include "lib/hostcontext.h"
#include "lib/jsontext.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <memory>

namespace {
void download(HostContext& context, QNetworkAccessManager& network, const CommandCall& call,
              const CommandReply& reply) {
    CommandArgs args(call);
    const double id = args.number("id");
    const QUrl url(args.string("url"));
    const QString path = args.string("path");
    const QJsonObject headers = args.optionalObject("headers");
    const QString channel = args.optionalString("progressChannel");
    if (!args.ok())
        return reply(args.failure());
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return reply(CommandResult::failure(QStringLiteral("unsupported download URL: ") + url.toString()));

    auto file = std::make_shared<QFile>(path);
    // An existing file loses its content here, even if the request fails later.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return reply(
            CommandResult::failure(QStringLiteral("failed to open %1: %2").arg(path, file->errorString())));

    QNetworkRequest request(url);
    for (auto it = headers.begin(); it != headers.end(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toString().toUtf8());

    // Stays 0 when the server gives no size, so a page must read a total of 0 as unknown.
    auto total = std::make_shared<qint64>(0);
    const QString label = call.windowLabel;
    streamDownload(
        network, request,
        {[total](std::optional<qint64> expected) { *total = expected.value_or(0); },
         [&context, file, total, id, label, channel](const QByteArray& chunk) {
             // A returned text stops the transfer and comes back as the error of the last handler.
             if (file->write(chunk) != chunk.size())
                 return QStringLiteral("failed to write %1: %2").arg(file->fileName(), file->errorString());
             // progress is the size of this chunk, not a running sum: chunks of 1000 and 500 bytes
             // report 1000, then 500.
             if (!channel.isEmpty())
                 context.emitEventTo(
                     label, channel,
                     orderedObjectText(
                         {{"id", id}, {"progress", double(chunk.size())}, {"total", double(*total)}}));
             return QString();
         },
         [file, reply](const QString& error) {
             // Closed before the reply, so the page can use the file as soon as it is answered.
             file->close();
             reply(error.isEmpty() ? CommandResult::success()
                                   : CommandResult::failure(QStringLiteral("download failed: ") + error));
         }});
}
} // namespace

void registerDownloadFacility(HostContext& context) {
    auto* network = new QNetworkAccessManager(&context);
    context.router().add("upload|download", CommandAccess::Facility,
                         [&context, network](const CommandCall& call, const CommandReply& reply) {
                             download(context, *network, call, reply);
                         });
}
