/*
 * Ends or restarts the program on command. Both work through QCoreApplication::exit(), which only
 * asks the event loop to stop, so the code after it still runs; neither sends a reply once the
 * exit is under way.
 */
#include "facilities/process.h"

#include "lib/commandargs.h"
#include "lib/hostlog.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace ProcessControl {
void restart(const std::function<void()>& releaseInstance) {
    releaseInstance();
    // The first argument is the program's own name, which startDetached() takes separately; left
    // in, it would reach the new process as an extra argument.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments, QDir::currentPath()))
        HostLog::err(QStringLiteral("重启失败: the program could not be started again"));
    QCoreApplication::exit(0);
}
} // namespace ProcessControl

void registerProcessFacility(CommandRouter& router, std::function<void()> releaseInstance) {
    router.add("process|exit", CommandAccess::Facility,
               [](const CommandCall& call, const CommandReply& reply) {
                   CommandArgs args(call);
                   const double code = args.optionalNumber("code", 0);
                   if (!args.ok())
                       return reply(args.failure());
                   QCoreApplication::exit(int(code));
               });
    router.add("process|restart", CommandAccess::Facility,
               [releaseInstance = std::move(releaseInstance)](const CommandCall&, const CommandReply&) {
                   ProcessControl::restart(releaseInstance);
               });
}
