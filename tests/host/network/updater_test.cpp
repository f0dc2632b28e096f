/*
 * Drives the updater through its commands, from a check over the download to the install, against
 * a loopback feed and packages signed with the real minisign tool. A check answers a rid, which
 * the later commands use to name the offered update; an install without a finished download is
 * refused. The program being replaced is a plain file in a temporary directory, and relaunching
 * only raises a counter, so both effects can be observed. Tests publish a manifest and package
 * first, because the check reads whatever the feed serves at that moment.
 */
#include "commandcall.h"
#include "facilities/updater.h"
#include "facilities/updatermanifest.h"
#include "hostevents.h"
#include "lib/hostcontext.h"
#include "loopbackhttp.h"
#include "minisignfixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {
class UpdaterTest : public ::testing::Test {
protected:
    // The key pair must exist before registration, since the public key is part of the
    // configuration passed there. The feed already listens by then, as its constructor starts it,
    // so feedUrl holds the real port.
    void SetUp() override {
        ASSERT_TRUE(keys.generate("release"));
        ASSERT_TRUE(dir.isValid());
        installed = dir.filePath("lumivale");
        writeFile(installed, "old program");
        registerUpdaterFacility(context, {feedUrl(), keys.publicKey("release").toBase64()},
                                {installed, [this] { ++relaunches; }});
    }

    QString feedUrl() const { return feed.url("/res/app/latest").toString(); }
    // Another host, its updater configured otherwise.
    std::unique_ptr<HostContext> hostWith(UpdaterConfig config) {
        // Shares the installed file and the relaunch counter with the main host, so a test can
        // check that this host changed neither.
        auto host = std::make_unique<HostContext>(OriginPolicy(QUrl("app://localhost"), "lumivale.chat"));
        registerUpdaterFacility(*host, std::move(config), {installed, [this] { ++relaunches; }});
        return host;
    }

    static void writeFile(const QString& path, const QByteArray& data) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Publishes `version` whose package is `served`, signed over `signedBytes`.
    void publish(const char* version, const QByteArray& served, const QByteArray& signedBytes) {
        // Signing over bytes other than those served yields a package whose signature is genuine
        // but does not match it. Passing the same bytes twice yields a valid update.
        const QJsonObject package{
            {"url", feed.url("/package").toString()},
            {"signature", QString::fromLatin1(keys.sign("release", signedBytes).toBase64())}};
        // The package is filed under the target this build reports, so the check finds an entry on
        // whichever platform the tests run.
        const QJsonObject manifest{{"version", version},
                                   {"notes", "faster start"},
                                   {"pub_date", "2026-01-02T03:04:05Z"},
                                   {"platforms", QJsonObject{{currentUpdateTarget(), package}}}};
        feed.serve("/res/app/latest", {200, QJsonDocument(manifest).toJson()});
        feed.serve("/package", {200, served});
    }
    CommandResult call(const QString& command, const QJsonObject& args = {}) {
        return callCommand(context.router(), command, args);
    }
    // Uses EXPECT because ASSERT cannot return from a function with a result. When no update is
    // offered the answer holds no rid, and this returns 0.
    int checkRid(HostContext& host) {
        const CommandResult offered = callCommand(host.router(), "updater|check");
        EXPECT_TRUE(offered.ok) << offered.error.toStdString();
        return QJsonDocument::fromJson(offered.jsonText.toUtf8()).object().value("rid").toInt();
    }
    int checkRid() { return checkRid(context); }

    HostContext context{OriginPolicy(QUrl("app://localhost"), "lumivale.chat")};
    // Declared after context because it is built from it; members are destroyed in reverse, so it
    // also goes first.
    HostEvents events{context};
    LoopbackHttp feed;
    MinisignFixture keys;
    QTemporaryDir dir;
    QString installed;
    int relaunches = 0;
    // 12 bytes repeated 50000 times make 600000 bytes.
    const QByteArray newProgram = QByteArray("new program ").repeated(50000);
};
} // namespace

TEST_F(UpdaterTest, CheckOffersOnlyANewerVersionAndSendsTheHeaders) {
    publish("1.0.0", newProgram, newProgram);
    const CommandResult same =
        callCommand(context.router(), "updater|check", {{"headers", QJsonObject{{"X-Probe", "7"}}}});
    ASSERT_TRUE(same.ok) << same.error.toStdString();
    // The running version is 1.0.0, so an equal version in the feed is a successful check that
    // offers nothing, not an error.
    EXPECT_EQ(same.toJsonText(), "null");
    // The fixture stores header names in lower case, so X-Probe has to be looked up as x-probe.
    EXPECT_EQ(feed.lastHeaders().value("x-probe"), "7");

    // A pre-release of a higher version still counts as newer: 1.0.1 is compared with 1.0.0 before
    // the beta suffix matters.
    publish("1.0.1-beta.1", newProgram, newProgram);
    const CommandResult newer = call("updater|check");
    ASSERT_TRUE(newer.ok) << newer.error.toStdString();
    const QJsonObject update = QJsonDocument::fromJson(newer.jsonText.toUtf8()).object();
    EXPECT_EQ(update.value("available"), true);
    EXPECT_EQ(update.value("version"), "1.0.1-beta.1");
    EXPECT_EQ(update.value("currentVersion"), "1.0.0");
    EXPECT_EQ(update.value("date"), "2026-01-02T03:04:05Z");
    EXPECT_EQ(update.value("body"), "faster start");
    EXPECT_TRUE(update.value("rid").isDouble());
    EXPECT_EQ(update.value("rawJson").toObject().value("version"), "1.0.1-beta.1");
}

TEST_F(UpdaterTest, CheckFailuresRejectWithTheirCause) {
    // Served by hand because publish would add an entry for the running target, and here that
    // entry must be missing.
    feed.serve("/res/app/latest", {200, R"({"version":"2.0.0","platforms":{}})"});
    EXPECT_EQ(call("updater|check").error,
              "the release manifest has no entry for the platform " + currentUpdateTarget());
    feed.serve("/res/app/latest", {500, "oops"});
    const QString serverError = call("updater|check").error;
    EXPECT_TRUE(serverError.startsWith("update check failed: HTTP 500")) << serverError.toStdString();
    feed.serve("/res/app/latest", {200, "<html>"});
    EXPECT_EQ(call("updater|check").error, "the update feed did not answer a JSON object");
    const auto insecure = hostWith({"http://updates.example.com/res/app/latest", {}});
    EXPECT_EQ(callCommand(insecure->router(), "updater|check").error,
              "insecure update endpoint refused: http://updates.example.com/res/app/latest");
}

TEST_F(UpdaterTest, AFeedWithNothingPublishedOffersNoUpdate) {
    // An empty body means nothing is published, with status 204 as well as 200. A body that is
    // present but not JSON is an error instead, as the "<html>" case above shows.
    for (const int status : {204, 200}) {
        feed.serve("/res/app/latest", {status, ""});
        const CommandResult result = call("updater|check");
        ASSERT_TRUE(result.ok) << status << ": " << result.error.toStdString();
        EXPECT_EQ(result.toJsonText(), "null") << status;
    }
}

TEST_F(UpdaterTest, DownloadReportsProgressThenInstallReplacesTheProgramAndRelaunches) {
    publish("2.0.0", newProgram, newProgram);
    const int rid = checkRid();
    EXPECT_EQ(call("updater|install", {{"rid", rid}}).error, "Update.install called before Update.download");

    const CommandResult downloaded =
        call("updater|download", {{"rid", rid}, {"progressChannel", "update-progress"}});
    ASSERT_TRUE(downloaded.ok) << downloaded.error.toStdString();
    const auto progress = events.on("update-progress");
    // Three is the least a complete download can report: Started, one or more Progress events, and
    // Finished. The number of chunks is left open because it depends on how the data arrives.
    ASSERT_GE(progress.size(), 3);
    EXPECT_EQ(progress.first().target, "main");
    EXPECT_EQ(
        progress.first().payload.toObject(),
        (QJsonObject{{"event", "Started"}, {"data", QJsonObject{{"contentLength", newProgram.size()}}}}));
    EXPECT_EQ(progress.last().payload.toObject(), (QJsonObject{{"event", "Finished"}}));
    qint64 received = 0;
    // Skips the first and last event: of five events, mid(1, 3) keeps the three in between.
    for (const auto& event : progress.mid(1, progress.size() - 2)) {
        EXPECT_EQ(event.payload.toObject().value("event"), "Progress");
        received += event.payload.toObject().value("data").toObject().value("chunkLength").toInteger();
    }
    // Chunk lengths are sizes of single pieces, not running totals, so their sum must equal the
    // package size.
    EXPECT_EQ(received, newProgram.size());
    EXPECT_EQ(readFile(installed), "old program") << "downloading installs nothing";

    const CommandResult install = call("updater|install", {{"rid", rid}});
    ASSERT_TRUE(install.ok) << install.error.toStdString();
    EXPECT_EQ(readFile(installed), newProgram);
    // The old file was written without execute permission, so the install has to provide it.
    EXPECT_TRUE(QFileInfo(installed).isExecutable());
    // The relaunch may come after the command has answered, so events are served until the counter
    // moves.
    EXPECT_TRUE(waitUntil([this] { return relaunches == 1; }));
    // Hidden files are listed too, so a dot-named temporary file would also show up. The keys live
    // in a directory of their own and do not disturb the list.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lumivale"})
        << "nothing left beside";
}

TEST_F(UpdaterTest, ATamperedPackageIsRefusedAndNothingChanges) {
    QByteArray tampered = newProgram;
    tampered[100] = '!';
    // The feed serves the altered bytes with a signature made over the original ones.
    publish("2.0.0", tampered, newProgram);
    const CommandResult result = call("updater|download_and_install", {{"rid", checkRid()}});
    EXPECT_EQ(result.error, "the update's signature is not valid: signature verification failed");
    EXPECT_EQ(readFile(installed), "old program");
    // Gives a relaunch that was merely queued the chance to run, so that the zero below means
    // something.
    QCoreApplication::processEvents();
    EXPECT_EQ(relaunches, 0);

    // Without a key the check still offers the update; the refusal comes once it is to be
    // downloaded and installed. The package is published correctly again, so the missing key is
    // the only possible cause.
    const auto keyless = hostWith({feedUrl(), {}});
    publish("2.0.0", newProgram, newProgram);
    EXPECT_EQ(
        callCommand(keyless->router(), "updater|download_and_install", {{"rid", checkRid(*keyless)}}).error,
        "no update verification key is configured");
    EXPECT_EQ(readFile(installed), "old program");
}

TEST_F(UpdaterTest, UnknownUpdatesAndFailedDownloadsReject) {
    EXPECT_EQ(call("updater|download", {{"rid", 99}}).error,
              "no update with rid 99; check for updates first");
    publish("2.0.0", newProgram, newProgram);
    // The rid has to be taken before the package is replaced. The check reads only the manifest,
    // so it succeeds, and the 404 is met by the download.
    const int rid = checkRid();
    feed.serve("/package", {404, "gone"});
    EXPECT_TRUE(
        call("updater|download", {{"rid", rid}}).error.startsWith("update download failed: HTTP 404"));
    // A failed download leaves the update as it was before, so installing gets the same refusal as
    // if no download had been tried.
    EXPECT_EQ(call("updater|install", {{"rid", rid}}).error, "Update.install called before Update.download");
}
