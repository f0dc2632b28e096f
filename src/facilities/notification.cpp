/*
 * Shows desktop notifications and reports whether they can be shown. On Linux a request becomes a
 * Notify call on the session bus and is answered once that call finishes; elsewhere a tray balloon
 * is shown and success is reported at once. The permission commands rest on serviceAvailable(),
 * which like show() has one body per platform. A notification command reads its arguments into a
 * Notice, settles the icon to a local file, and hands the Notice and the reply to show().
 */
#include "facilities/notification.h"

#include "facilities/path.h"
#include "lib/appconfig.h"
#include "lib/commandargs.h"

#include <QFileInfo>
#include <QUrl>

#ifdef Q_OS_LINUX
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QVariantMap>
#else
#include <QIcon>
#include <QSystemTrayIcon>
#endif

namespace {
struct Notice {
    QString title;
    QString body;
    QString icon;
};

// A local image file for the notification; remote addresses are not fetched, the program's icon
// stands in for them.
QString localIcon(const QString& icon) {
    const QUrl url(icon);
    const QString path = url.isLocalFile() ? url.toLocalFile() : icon;
    if (!path.isEmpty() && QFileInfo(path).isAbsolute() && QFileInfo(path).isFile())
        return path;
    return resolveDirectory("Resource") + QStringLiteral("/icons/icon.png");
}

#ifdef Q_OS_LINUX
const QString kService = QStringLiteral("org.freedesktop.Notifications");

bool serviceAvailable() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // The connection check has to come first, since a bus that is not connected has no interface
    // to ask.
    QDBusConnectionInterface* names = bus.interface();
    // A service that is not running still counts when the bus can start it on demand.
    return names->isServiceRegistered(kService).value() ||
           names->activatableServiceNames().value().contains(kService);
}

void show(const Notice& notice, QObject* context, const CommandReply& reply) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, QStringLiteral("/org/freedesktop/Notifications"), kService, QStringLiteral("Notify"));
    // Order and types must match the signature of Notify. The 0 is unsigned because an int would
    // be sent as another D-Bus type; it means that no earlier notification is replaced. The final
    // -1 leaves the display time to the service.
    call << QString::fromUtf8(AppConfig::kChineseName) << 0u << notice.icon << notice.title << notice.body
         << QStringList() << QVariantMap{{"desktop-entry", QString::fromUtf8(AppConfig::kIdentifier)}} << -1;
    // Holds its own copy of the reply, because the call may finish long after show() has returned.
    const auto answer = [reply](const QDBusPendingCall& done) {
        if (done.isError())
            reply(CommandResult::failure(QStringLiteral("failed to show the notification: ") +
                                         done.error().message()));
        else
            reply(CommandResult::success());
    };
    const QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call);
    // Without a bus the call has failed already, and a watcher would never report it.
    if (pending.isFinished())
        return answer(pending);
    auto* watcher = new QDBusPendingCallWatcher(pending, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [answer](QDBusPendingCallWatcher* done) {
                         // The watcher is still emitting its signal here, so it is deleted later,
                         // from the event loop, and can still be read on the next line.
                         done->deleteLater();
                         answer(*done);
                     });
}
#else
bool serviceAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages();
}

void show(const Notice& notice, QObject* context, const CommandReply& reply) {
    static QSystemTrayIcon* balloon = nullptr;
    // The icon is created by the first notification and reused by later ones. It has to be visible
    // before showMessage() can attach a balloon to it.
    if (!balloon) {
        balloon = new QSystemTrayIcon(QIcon(resolveDirectory("Resource") + "/icons/icon.png"), context);
        balloon->show();
    }
    balloon->showMessage(notice.title, notice.body, QIcon(notice.icon));
    reply(CommandResult::success());
}
#endif

QString permissionState() {
    return serviceAvailable() ? QStringLiteral("granted") : QStringLiteral("denied");
}
} // namespace

void registerNotificationFacility(CommandRouter& router, QObject* context) {
    router.addSync("notification|is_permission_granted", CommandAccess::Facility,
                   [](const CommandCall&) { return CommandResult::success(serviceAvailable()); });
    // Nothing to ask the user: the desktop shows notifications whenever a service is there.
    for (const char* name : {"notification|permission_state", "notification|request_permission"})
        router.addSync(name, CommandAccess::Facility,
                       [](const CommandCall&) { return CommandResult::success(permissionState()); });
    // Both names share one handler. It is added with add() and not addSync() because on Linux the
    // answer arrives after the handler has returned.
    for (const char* name : {"notification|notify", "notification|show"}) {
        router.add(name, CommandAccess::Facility,
                   [context](const CommandCall& call, const CommandReply& reply) {
                       CommandArgs args(call);
                       Notice notice;
                       notice.title = args.string("title");
                       notice.body = args.optionalString("body");
                       notice.icon = localIcon(args.optionalString("icon"));
                       args.optionalNumber("number", 0); // a count has no place in a desktop notification
                       if (!args.ok())
                           return reply(args.failure());
                       show(notice, context, reply);
                   });
    }
}
