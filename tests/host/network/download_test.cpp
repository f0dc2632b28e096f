/*
 * Downloads from a loopback server into a temporary directory and checks three things: the
 * command's answer, the bytes on disk and the progress events. Each download has its own id, by
 * which its events are told apart from those of others. The success test runs two downloads at
 * once; the failure test goes through broken transfers, HTTP errors, bad targets and refused
 * addresses.
 */
#include "commandcall.h"
#include "facilities/download.h"
#include "hostevents.h"
#include "lib/hostcontext.h"
#include "loopbackhttp.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        registerDownloadFacility(context);
    }
    QJsonObject args(double id, const QString& path, const QString& target) const {
        return {{"id", id},
                {"url", server.url(path).toString()},
                {"path", dir.filePath(target)},
                {"headers", QJsonObject{{"Content-Type", "application/octet-stream"}}},
                {"progressChannel", "download-progress"}};
    }
    // A missing file and an empty one both read as an empty array.
    QByteArray readFile(const QString& target) const {
        QFile file(dir.filePath(target));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The bytes the progress events of download `id` announced, checking each event's total.
    qint64 reported(double id, qint64 expectedTotal) const {
        // Each event carries the bytes added since the previous one, not a running count, so the
        // sum must equal what was written.
        qint64 sum = 0;
        for (const auto& event : events.on("download-progress")) {
            const QJsonObject payload = event.payload.toObject();
            if (payload.value("id").toDouble() != id)
                continue;
            EXPECT_EQ(payload.value("total").toInteger(), expectedTotal);
            EXPECT_EQ(event.target, "main");
            sum += payload.value("progress").toInteger();
        }
        return sum;
    }

    // Must come before `events`, which connects to it on construction.
    HostContext context{OriginPolicy(QUrl("app://localhost"), "lumivale.chat")};
    HostEvents events{context};
    LoopbackHttp server;
    QTemporaryDir dir;
};

QByteArray pattern(qsizetype size) {
    QByteArray bytes(size, '\0');
    // The values repeat every 251 bytes, which does not line up with power-of-two chunk sizes, so
    // a lost or swapped chunk shows up in the comparison.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7 % 251);
    return bytes;
}
} // namespace

TEST_F(DownloadTest, SeveralDownloadsStreamToTheirFilesWithProgress) {
    // The extra 17 bytes make the last chunk an odd size.
    const QByteArray big = pattern(3 * 1024 * 1024 + 17);
    const QByteArray small = pattern(10);
    server.serve("/big.bin", {200, big});
    server.serve("/small.bin", {200, small});
    const QString existing = dir.filePath("small.bin");
    QFile stale(existing);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // The old content is longer than the new 10 bytes, so a file that was not truncated would keep
    // a visible tail.
    stale.write(QByteArray(100, 'x')); // overwritten, not appended to
    stale.close();

    std::optional<CommandResult> first, second;
    // Both calls are dispatched before any events are served, so the downloads overlap. This is
    // why callCommand, which waits for its answer, is not used here.
    context.router().dispatch(
        {"upload|download", args(1, "/big.bin", "big.bin"), "main", OriginKind::Application},
        [&](const CommandResult& r) { first = r; });
    context.router().dispatch(
        {"upload|download", args(2, "/small.bin", "small.bin"), "main", OriginKind::Application},
        [&](const CommandResult& r) { second = r; });
    ASSERT_TRUE(waitUntil([&] { return first && second; }));
    ASSERT_TRUE(first->ok) << first->error.toStdString();
    ASSERT_TRUE(second->ok) << second->error.toStdString();
    // Success carries no value; the file and the events are the result.
    EXPECT_EQ(first->toJsonText(), "null");
    EXPECT_EQ(readFile("big.bin"), big);
    EXPECT_EQ(readFile("small.bin"), small);
    EXPECT_EQ(reported(1, big.size()), big.size());
    EXPECT_EQ(reported(2, small.size()), small.size());
    EXPECT_GT(events.on("download-progress").size(), 2) << "the big file arrives in several chunks";
}

TEST_F(DownloadTest, FailuresRejectWithTheirCauseAndKeepThePartialFile) {
    const QByteArray body = pattern(200000);
    // The server announces 200000 bytes but stops after 50000.
    server.serve("/cut.bin", {200, body, 50000});
    const CommandResult cut =
        callCommand(context.router(), "upload|download", args(3, "/cut.bin", "cut.bin"));
    EXPECT_TRUE(cut.error.startsWith("download failed: ")) << cut.error.toStdString();
    // What arrived before the break stays on disk, and the progress sum matches it, while each
    // event still names the full total.
    EXPECT_EQ(readFile("cut.bin"), body.left(50000));
    EXPECT_EQ(reported(3, body.size()), 50000);

    const CommandResult missing =
        callCommand(context.router(), "upload|download", args(4, "/missing", "missing.bin"));
    EXPECT_TRUE(missing.error.startsWith("download failed: HTTP 404")) << missing.error.toStdString();
    // This holds whether the file was left empty or never created; what matters is that the body
    // of the 404 answer was not saved.
    EXPECT_EQ(readFile("missing.bin"), QByteArray()) << "an error page is not the file";

    // The address is good, so the failure comes from the target, whose folders do not exist and
    // are not created.
    const CommandResult noFolder =
        callCommand(context.router(), "upload|download", args(5, "/cut.bin", "no/such/folder/file.bin"));
    EXPECT_TRUE(noFolder.error.startsWith("failed to open " + dir.filePath("no/such/folder/file.bin")))
        << noFolder.error.toStdString();

    // A local file address must be refused by its scheme, with the address repeated in the
    // message.
    QJsonObject local = args(6, "/cut.bin", "local.bin");
    local["url"] = "file:///etc/passwd";
    EXPECT_EQ(callCommand(context.router(), "upload|download", local).error,
              "unsupported download URL: file:///etc/passwd");
}
