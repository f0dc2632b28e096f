/*
 * Checks a release feed for a newer version, downloads its package and puts it in place of the
 * target executable. One Updater serves four router commands and keeps their shared state in
 * m_updates: a check stores a newer release there under a fresh rid, a download fills that entry's
 * package, and an install verifies the package, writes it out and drops the entry. The calls must
 * come in that order, with later ones naming the rid that the check answered. Downloads finish
 * asynchronously, so their callbacks look the entry up again by rid.
 */
#include "facilities/updater.h"

#include "facilities/downloadstream.h"
#include "facilities/updaterinstall.h"
#include "facilities/updatermanifest.h"
#include "facilities/updaterversion.h"
#include "lib/appconfig.h"
#include "lib/commandargs.h"
#include "lib/hostcontext.h"
#include "lib/jsontext.h"
#include "lib/minisign.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace {
// A manifest is a few hundred bytes; anything near this is not one.
constexpr qsizetype kManifestLimit = 1024 * 1024;

// Plain HTTP only to this machine, for development and tests.
bool isAllowedTransport(const QUrl& url) {
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") &&
           (url.host() == QLatin1String("localhost") || QHostAddress(url.host()).isLoopback());
}

QNetworkRequest requestFor(const QUrl& url, const QJsonObject& headers) {
    QNetworkRequest request(url);
    for (auto it = headers.begin(); it != headers.end(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toString().toUtf8());
    return request;
}

class Updater : public QObject {
public:
    Updater(HostContext& context, UpdaterConfig config, UpdaterInstallTarget target)
        : QObject(&context)
        , m_context(context)
        , m_config(std::move(config))
        , m_target(std::move(target)) {}

    void check(const CommandCall& call, const CommandReply& reply);
    void download(const CommandCall& call, const CommandReply& reply, bool thenInstall);
    CommandResult install(const CommandCall& call);

private:
    struct Update {
        Release release;
        QByteArray package;
        // Set once the stream has ended without an error; install refuses the entry while this is
        // false.
        bool downloaded = false;
    };

    // The pointer leads into m_updates and holds only until the hash next changes, so it must not
    // be kept across an asynchronous step. On null, `error` says why.
    Update* updateOf(CommandArgs& args, QString* error);
    CommandResult answerCheck(const QByteArray& body);

    HostContext& m_context;
    UpdaterConfig m_config;
    UpdaterInstallTarget m_target;
    QNetworkAccessManager m_network{this};
    // Keyed by rid. An entry stays until its install succeeds, so a failed download or install can
    // be tried again with the same rid.
    QHash<int, Update> m_updates;
    int m_nextRid = 1;
};

// Replies at once when the arguments or the endpoint are refused; otherwise the reply comes from
// the last callback, after the whole manifest has been collected.
void Updater::check(const CommandCall& call, const CommandReply& reply) {
    CommandArgs args(call);
    const QJsonObject headers = args.optionalObject("headers");
    if (!args.ok())
        return reply(args.failure());
    const QUrl endpoint(m_config.endpoint);
    if (!isAllowedTransport(endpoint))
        return reply(CommandResult::failure(QStringLiteral("insecure update endpoint refused: ") +
                                            endpoint.toString()));
    // Shared by the chunk and completion callbacks, which run after this method has returned.
    auto body = std::make_shared<QByteArray>();
    streamDownload(m_network, requestFor(endpoint, headers),
                   {[](std::optional<qint64>) {},
                    [body](const QByteArray& chunk) {
                        // The size is tested after appending, so a body of exactly 1048576 bytes
                        // still passes and one byte more is refused.
                        body->append(chunk);
                        return body->size() > kManifestLimit
                                   ? QStringLiteral("the release manifest is too large")
                                   : QString();
                    },
                    [this, body, reply](const QString& error) {
                        reply(error.isEmpty()
                                  ? answerCheck(*body)
                                  : CommandResult::failure(QStringLiteral("update check failed: ") + error));
                    }});
}

// Turns the manifest into the check's answer. A plain success without text means there is nothing
// to install, either because the feed was empty or because its version is not newer.
CommandResult Updater::answerCheck(const QByteArray& body) {
    // A feed with nothing published answers 204 No Content.
    if (body.isEmpty())
        return CommandResult::success();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (!document.isObject())
        return CommandResult::failure(QStringLiteral("the update feed did not answer a JSON object"));
    auto parsed = parseReleaseManifest(document.object(), currentUpdateTarget());
    if (const auto* error = std::get_if<QString>(&parsed))
        return CommandResult::failure(*error);
    const Release& release = std::get<Release>(parsed);
    const QString current = QString::fromLatin1(AppConfig::kVersion);
    // Both dereferences need a version that parses: parseReleaseManifest has already refused a
    // release without one, and AppConfig::kVersion must be a valid semantic version. An equal
    // version counts as no update, so 1.2.0 is not offered to 1.2.0.
    if (compareVersions(*SemanticVersion::parse(release.version), *SemanticVersion::parse(current)) <= 0)
        return CommandResult::success();

    const int rid = m_nextRid++;
    // The package starts empty and not downloaded. Checking twice for the same release makes two
    // independent entries, for example rid 1 and rid 2.
    m_updates.insert(rid, {release, {}, false});
    return CommandResult::successText(orderedObjectText({
        {"rid", rid},
        {"available", true},
        {"currentVersion", current},
        {"version", release.version},
        {"date", release.date.isEmpty() ? QJsonValue() : QJsonValue(release.date)},
        {"body", release.notes},
        {"rawJson", release.manifest},
    }));
}

Updater::Update* Updater::updateOf(CommandArgs& args, QString* error) {
    const int rid = int(args.number("rid"));
    if (!args.ok()) {
        *error = args.failure().error;
        return nullptr;
    }
    const auto found = m_updates.find(rid);
    if (found == m_updates.end()) {
        *error = QStringLiteral("no update with rid %1; check for updates first").arg(rid);
        return nullptr;
    }
    return &*found;
}

// Validates first, then streams the package into the entry. With `thenInstall` the one reply
// carries the result of the install instead of that of the download.
void Updater::download(const CommandCall& call, const CommandReply& reply, bool thenInstall) {
    CommandArgs args(call);
    QString error;
    Update* update = updateOf(args, &error);
    const QString channel = args.optionalString("progressChannel");
    const QJsonObject headers = args.optionalObject("headers");
    if (!update)
        return reply(CommandResult::failure(error));
    if (!args.ok())
        return reply(args.failure());
    const QUrl url(update->release.url);
    if (!isAllowedTransport(url))
        return reply(
            CommandResult::failure(QStringLiteral("insecure update download refused: ") + url.toString()));

    // Read again from the raw call because updateOf hands back only the entry; the conversion to
    // int must match the one there so that both name the same key.
    const int rid = int(call.args.value("rid").toDouble());
    const QString label = call.windowLabel;
    // Captures copies, since the events are sent after this method has returned. Without a
    // progress channel it does nothing, and undefined data leaves the "data" key out, as
    // "Finished" does.
    const auto report = [this, label, channel](const QString& event, const QJsonValue& data) {
        if (channel.isEmpty())
            return;
        QList<QPair<QString, QJsonValue>> fields{{"event", event}};
        if (!data.isUndefined())
            fields.append({"data", data});
        m_context.emitEventTo(label, channel, orderedObjectText(fields));
    };
    // A repeated download starts over: old bytes must not precede the new ones, and install must
    // refuse the entry until the new stream is complete.
    update->package.clear();
    update->downloaded = false;
    streamDownload(
        m_network, requestFor(url, headers),
        {[report](std::optional<qint64> total) {
             // A total the server did not give is reported as a null contentLength.
             report("Started",
                    QJsonObject{{"contentLength", total ? QJsonValue(double(*total)) : QJsonValue()}});
         },
         [this, rid, report](const QByteArray& chunk) {
             // The entry is looked up for each chunk because a check may have inserted, or an
             // install removed, entries since the last one, which would leave a kept pointer
             // dangling.
             const auto found = m_updates.find(rid);
             if (found == m_updates.end())
                 return QStringLiteral("the update was installed meanwhile");
             found->package.append(chunk);
             report("Progress", QJsonObject{{"chunkLength", double(chunk.size())}});
             return QString();
         },
         [this, rid, report, reply, call, thenInstall](const QString& error) {
             const auto found = m_updates.find(rid);
             if (!error.isEmpty() || found == m_updates.end())
                 return reply(CommandResult::failure(QStringLiteral("update download failed: ") + error));
             found->downloaded = true;
             report("Finished", QJsonValue::Undefined);
             // The same call serves for install, which reads its rid from it. The downloaded flag
             // has to be set before this, or install would refuse.
             reply(thenInstall ? install(call) : CommandResult::success());
         }});
}

// Runs from the strict checks to the irreversible step: entry known, download complete, key
// configured, signature valid, and only then the executable replaced.
CommandResult Updater::install(const CommandCall& call) {
    CommandArgs args(call);
    QString error;
    Update* update = updateOf(args, &error);
    if (!update)
        return CommandResult::failure(error);
    if (!update->downloaded)
        return CommandResult::failure(QStringLiteral("Update.install called before Update.download"));
    const QString& publicKey = m_config.publicKey;
    if (publicKey.isEmpty())
        return CommandResult::failure(QStringLiteral("no update verification key is configured"));
    // Nothing is touched unless the package is exactly what the release key signed.
    if (const QString invalid = Minisign::verify(publicKey, update->release.signature, update->package);
        !invalid.isEmpty())
        return CommandResult::failure(QStringLiteral("the update's signature is not valid: ") + invalid);
    if (const QString failed = replaceExecutable(m_target.executable, update->package); !failed.isEmpty())
        return CommandResult::failure(QStringLiteral("the update could not be installed: ") + failed);
    // Removed only after the replacement worked, so a failure above keeps the package for another
    // try. `update` dangles from here on.
    m_updates.remove(int(call.args.value("rid").toDouble()));
    // After the answer has gone out.
    QTimer::singleShot(0, this, [this] { m_target.relaunch(); });
    return CommandResult::success();
}
} // namespace

void registerUpdaterFacility(HostContext& context, UpdaterConfig config, UpdaterInstallTarget target) {
    // Owned by the context through its QObject parent. The handlers hold the raw pointer, so they
    // must not be called once the context has destroyed it.
    auto* updater = new Updater(context, std::move(config), std::move(target));
    CommandRouter& router = context.router();
    router.add(
        "updater|check", CommandAccess::Facility,
        [updater](const CommandCall& call, const CommandReply& reply) { updater->check(call, reply); });
    router.add("updater|download", CommandAccess::Facility,
               [updater](const CommandCall& call, const CommandReply& reply) {
                   updater->download(call, reply, false);
               });
    router.add("updater|download_and_install", CommandAccess::Facility,
               [updater](const CommandCall& call, const CommandReply& reply) {
                   updater->download(call, reply, true);
               });
    router.addSync("updater|install", CommandAccess::Facility,
                   [updater](const CommandCall& call) { return updater->install(call); });
}
