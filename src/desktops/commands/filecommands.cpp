/*
 * Registers four file commands for the application's pages. Each handler reads its path through
 * CommandArgs and answers with the argument failure if ok() is false. Three then do their work in
 * place and answer true or false, while the directory scan goes to the background and answers
 * later with JSON text or an error message.
 */
#include "desktops/commands/filecommands.h"

#include "desktops/commands/dirstats.h"
#include "lib/background.h"
#include "lib/commandargs.h"
#include "lib/fspath.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {
// A command on one path that answers true or false and never fails.
void addPathCheck(CommandRouter& router, const QString& name, bool (*check)(const fs::path&)) {
    router.add(name, CommandAccess::ApplicationOnly,
               [check](const CommandCall& call, const CommandReply& reply) {
                   CommandArgs args(call);
                   const QString path = args.string("path");
                   if (!args.ok())
                       return reply(args.failure());
                   reply(CommandResult::success(check(toFsPath(path))));
               });
}

bool existFile(const fs::path& path) {
    std::error_code error;
    // A path whose status cannot be read, for example for lack of access, counts as absent.
    return fs::exists(fs::status(path, error)) && !error;
}

bool mkdirFile(const fs::path& path) {
    std::error_code error;
    // Creates one level only: the parent must exist, and a folder that is already there gives
    // false.
    return fs::create_directory(path, error) && !error;
}

bool removeFile(const fs::path& path) {
    std::error_code error;
    // symlink_status does not follow links, so a link to a folder is removed as a link, while a
    // real folder is refused even when empty.
    if (fs::is_directory(fs::symlink_status(path, error)))
        return false;
    // Gives false when there was nothing to remove, not only when removing failed.
    return fs::remove(path, error) && !error;
}

QString toJsonText(const DirStats& stats) {
    // Counts are exact integers in the text, beyond what a double holds.
    return QStringLiteral(R"({"total_size":%1,"file_count":%2,"dir_count":%3})")
        .arg(stats.totalSize)
        .arg(stats.fileCount)
        .arg(stats.dirCount);
}
} // namespace

void registerFileCommands(CommandRouter& router, QObject* context) {
    addPathCheck(router, "exist_file", existFile);
    addPathCheck(router, "mkdir_file", mkdirFile);
    addPathCheck(router, "remove_file", removeFile);
    router.add("scan_dir_stats", CommandAccess::ApplicationOnly,
               [context](const CommandCall& call, const CommandReply& reply) {
                   CommandArgs args(call);
                   const QString path = args.string("path");
                   if (!args.ok())
                       return reply(args.failure());
                   // Walking a large tree can take long, so it does not run inside the handler.
                   // The lambdas hold their own copies of `path` and `reply`, since they may run
                   // after the handler has returned.
                   runInBackground(
                       context, [path] { return scanDirStats(path); },
                       [reply](const std::variant<DirStats, QString>& result) {
                           if (const auto* stats = std::get_if<DirStats>(&result))
                               reply(CommandResult::successText(toJsonText(*stats)));
                           else
                               reply(CommandResult::failure(std::get<QString>(result)));
                       });
               });
}
