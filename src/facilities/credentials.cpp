/*
 * Passes get, set and delete requests to the system's credential store as asynchronous QtKeychain
 * jobs. Each handler checks its arguments, builds the job for its operation and gives it to run(),
 * which sets the common options, connects the outcome and starts it. The handler returns before
 * the store has answered, and the reply follows from the job's finished signal. All entries share
 * one service name and are told apart by their key.
 */
#include "facilities/credentials.h"

#include "lib/appconfig.h"
#include "lib/commandargs.h"

#include <qt6keychain/keychain.h>

namespace {
// Starts `job` and answers from its outcome; a plain-text fallback file is never used.
void run(QKeychain::Job* job, const QString& name, const CommandReply& reply,
         std::function<CommandResult(QKeychain::Job*)> onSuccess) {
    // The job deletes itself once it has finished, so it must come from new and callers must not
    // use it after run().
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(name);
    // Connected before start() so that no outcome is missed. The lambda keeps its own copies of
    // reply and onSuccess, as this function has returned by the time it runs.
    QObject::connect(
        job, &QKeychain::Job::finished, job, [reply, onSuccess = std::move(onSuccess)](QKeychain::Job* done) {
            if (done->error() == QKeychain::NoError)
                reply(onSuccess(done));
            else if (done->error() == QKeychain::EntryNotFound)
                reply(CommandResult::success());
            else
                reply(CommandResult::failure(QStringLiteral("credential store: ") + done->errorString()));
        });
    job->start();
}

QString service() {
    return QString::fromUtf8(AppConfig::kIdentifier);
}
} // namespace

void registerCredentialsFacility(CommandRouter& router, QObject* context) {
    router.add(
        "credentials|get", CommandAccess::ApplicationOnly,
        [context](const CommandCall& call, const CommandReply& reply) {
            CommandArgs args(call);
            const QString name = args.string("name");
            if (!args.ok())
                return reply(args.failure());
            // The cast holds because run() hands back the same job that was created here.
            run(new QKeychain::ReadPasswordJob(service(), context), name, reply, [](QKeychain::Job* job) {
                return CommandResult::success(static_cast<QKeychain::ReadPasswordJob*>(job)->textData());
            });
        });
    router.add("credentials|set", CommandAccess::ApplicationOnly,
               [context](const CommandCall& call, const CommandReply& reply) {
                   CommandArgs args(call);
                   const QString name = args.string("name");
                   const QString secret = args.string("secret");
                   if (!args.ok())
                       return reply(args.failure());
                   auto* job = new QKeychain::WritePasswordJob(service(), context);
                   // The secret has to be set before run(), which starts the job at once.
                   job->setTextData(secret);
                   run(job, name, reply, [](QKeychain::Job*) { return CommandResult::success(); });
               });
    router.add("credentials|delete", CommandAccess::ApplicationOnly,
               [context](const CommandCall& call, const CommandReply& reply) {
                   CommandArgs args(call);
                   const QString name = args.string("name");
                   if (!args.ok())
                       return reply(args.failure());
                   run(new QKeychain::DeletePasswordJob(service(), context), name, reply,
                       [](QKeychain::Job*) { return CommandResult::success(); });
               });
}
