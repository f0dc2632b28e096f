/*
 * Answers questions about files and reads them for pages, without changing anything on disk.
 * exists, stat and lstat run directly in their handlers, while both reads go through addRead,
 * which moves readWhole to the background and replies from the completion callback. ReadResult
 * carries either the bytes or an error text between the two. The size limit is fixed at
 * registration and applies to both reads.
 */
#include "facilities/fs.h"

#include "lib/background.h"
#include "lib/commandargs.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <variant>

namespace {
using ReadResult = std::variant<QByteArray, QString>;

// A double holds milliseconds exactly up to 2^53. A time that the file system does not provide is
// invalid and becomes null.
QJsonValue millis(const QDateTime& time) {
    return time.isValid() ? QJsonValue(double(time.toMSecsSinceEpoch())) : QJsonValue(QJsonValue::Null);
}

// The file's information; `followLinks` false describes a link itself.
CommandResult statOf(const QString& path, bool followLinks) {
    QFileInfo info(path);
    // isSymLink() looks at the link itself, while exists(), size() and the times follow it. So
    // stat on a link to a 10-byte file reports isSymlink and isFile as true, with size 10.
    const bool isLink = info.isSymLink();
    // Must come before the exists() test, which is false for a dangling link; lstat still
    // describes such a link, while stat fails.
    if (!followLinks && isLink) {
        // The size is the length of the target path in UTF-8: /tmp/é counts 7. The times are null
        // because QFileInfo would give those of the target.
        return CommandResult::success(QJsonObject{
            {"isFile", false},
            {"isDirectory", false},
            {"isSymlink", true},
            {"size", double(info.symLinkTarget().toUtf8().size())},
            {"mtime", QJsonValue::Null},
            {"atime", QJsonValue::Null},
            {"birthtime", QJsonValue::Null},
            {"readonly", false},
        });
    }
    if (!info.exists())
        return CommandResult::failure(
            QStringLiteral("failed to get metadata of %1: no such file or directory").arg(path));
    return CommandResult::success(QJsonObject{
        {"isFile", info.isFile()},
        {"isDirectory", info.isDir()},
        {"isSymlink", isLink},
        {"size", double(info.size())},
        {"mtime", millis(info.lastModified())},
        {"atime", millis(info.lastRead())},
        {"birthtime", millis(info.birthTime())},
        {"readonly", !info.isWritable()},
    });
}

ReadResult readWhole(const QString& path, qint64 limit) {
    QFile file(path);
    if (QFileInfo(path).isDir())
        return QStringLiteral("failed to read %1: is a directory").arg(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("failed to open %1: %2").arg(path, file.errorString());
    const auto tooLarge = [&path, limit] {
        return QStringLiteral("file %1 is larger than the read limit of %2 bytes").arg(path).arg(limit);
    };
    // Refuses a large file before any of it is read. With a limit of 10, a file of 10 bytes passes
    // and one of 11 does not.
    if (file.size() > limit)
        return tooLarge();
    // Read one byte past the cap: a file that grows while it is read is caught as well.
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit)
        return tooLarge();
    // read() returns no bytes on an error, so this tells a failed read from an empty file.
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("failed to read %1: %2").arg(path, file.errorString());
    return bytes;
}

void addRead(CommandRouter& router, const QString& name, QObject* context, qint64 limit,
             QJsonValue (*convert)(const QByteArray&)) {
    // convert is a plain function pointer, so the lambdas passed for it cannot capture anything.
    // The background task gets copies of path and limit, and touches neither call nor args.
    router.add(name, CommandAccess::Facility,
               [context, limit, convert](const CommandCall& call, const CommandReply& reply) {
                   CommandArgs args(call);
                   const QString path = args.string("path");
                   if (!args.ok())
                       return reply(args.failure());
                   runInBackground(
                       context, [path, limit] { return readWhole(path, limit); },
                       [reply, convert](const ReadResult& result) {
                           if (const auto* bytes = std::get_if<QByteArray>(&result))
                               reply(CommandResult::success(convert(*bytes)));
                           else
                               reply(CommandResult::failure(std::get<QString>(result)));
                       });
               });
}
} // namespace

QJsonArray FsFacility::toNumberArray(const QByteArray& bytes) {
    QJsonArray array;
    // char may be signed; without the cast, byte 0xFF would become -1 instead of 255.
    for (const char byte : bytes)
        array.append(int(static_cast<unsigned char>(byte)));
    return array;
}

void registerFsFacility(CommandRouter& router, QObject* context, qint64 readLimit) {
    router.addSync("fs|exists", CommandAccess::Facility, [](const CommandCall& call) {
        CommandArgs args(call);
        const QString path = args.string("path");
        if (!args.ok())
            return args.failure();
        return CommandResult::success(QFileInfo::exists(path));
    });
    router.addSync("fs|stat", CommandAccess::Facility, [](const CommandCall& call) {
        CommandArgs args(call);
        const QString path = args.string("path");
        return args.ok() ? statOf(path, true) : args.failure();
    });
    router.addSync("fs|lstat", CommandAccess::Facility, [](const CommandCall& call) {
        CommandArgs args(call);
        const QString path = args.string("path");
        return args.ok() ? statOf(path, false) : args.failure();
    });
    addRead(router, "fs|read_file", context, readLimit,
            [](const QByteArray& bytes) { return QJsonValue(FsFacility::toNumberArray(bytes)); });
    // Invalid UTF-8 is no failure: fromUtf8 puts replacement characters in its place. The limit
    // counts bytes, not characters.
    addRead(router, "fs|read_text_file", context, readLimit,
            [](const QByteArray& bytes) { return QJsonValue(QString::fromUtf8(bytes)); });
}
