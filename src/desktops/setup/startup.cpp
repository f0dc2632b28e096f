/*
 * Takes the program from its command line to its exit code. A scheme registration run and a second
 * start return before any window exists. A primary start claims the instance key, builds the
 * profile, context and factory, registers the commands, and then opens the login window, tray and
 * deep-link relay. Most of these objects are locals of runHost that refer to earlier ones, so the
 * order of construction follows their dependencies and destruction runs in reverse.
 */
#include "desktops/setup/startup.h"

#include "desktops/commands/commands.h"
#include "desktops/setup/deeplinkrelay.h"
#include "desktops/setup/entrywindow.h"
#include "desktops/setup/facilityregistry.h"
#include "desktops/setup/singleinstance.h"
#include "desktops/tray/tray.h"
#include "facilities/deeplink.h"
#include "facilities/process.h"
#include "facilities/schemeregistration.h"
#include "facilities/tray.h"
#include "lib/appconfig.h"
#include "lib/assetscheme.h"
#include "lib/hostcontext.h"
#include "lib/hostlog.h"
#include "lib/webwindow.h"
#include "lib/windowfactory.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QStandardPaths>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <cstdlib>

namespace {
QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    // Starts at 1 to leave out the program's own path.
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// std::exit does not unwind the stack, so the locals of runHost are not destroyed on this path.
[[noreturn]] void fatalStart(const QString& cause) {
    HostLog::err(QStringLiteral("岚讯 启动失败: ") + cause);
    std::exit(EXIT_FAILURE);
}
} // namespace

int runHost(int argc, char** argv, const AssetTable& assets) {
    // The name must be set before the data directory is looked up below, since that path contains
    // it and the instance key is derived from the path.
    QCoreApplication::setApplicationName(AppConfig::kIdentifier);
    QCoreApplication::setApplicationVersion(AppConfig::kVersion);
    const QStringList arguments = argumentsOf(argc, argv);

    // The install step: make this executable the desktop's handler of the program's URL scheme.
    if (arguments == QStringList{QStringLiteral("--register-scheme")}) {
        // applicationFilePath needs an application object, and the core one does so without a
        // display.
        QCoreApplication app(argc, argv);
        QString error;
        if (SchemeRegistration::registerScheme(AppConfig::kDeepLinkScheme,
                                               QCoreApplication::applicationFilePath(), &error))
            return EXIT_SUCCESS;
        HostLog::err(QStringLiteral("岚讯: cannot register the lumivale scheme: ") + error);
        return EXIT_FAILURE;
    }

    // Single instance first: a second start hands over its arguments and ends before any window exists.
    const QString dataDirectory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString instanceKey = SingleInstance::keyFor(AppConfig::kIdentifier, dataDirectory);
    if (SingleInstance::forwardToPrimary(instanceKey, arguments, QDir::currentPath()))
        return EXIT_SUCCESS;

    // Qt WebEngine expects custom schemes to be registered before the application object is
    // created, so this cannot move below the next line.
    AssetSchemeHandler::registerScheme();
    QApplication app(argc, argv);
    // The program lives on in the tray when no window is open, and the tray's quit entry ends it.
    app.setQuitOnLastWindowClosed(false);
    app.setWindowIcon(QIcon(QStringLiteral(":/lumivale/icons/icon.png")));

    SingleInstance instance(instanceKey);
    if (!instance.listen()) {
        // Another process won the race for the key: hand over to it.
        if (SingleInstance::forwardToPrimary(instanceKey, arguments, QDir::currentPath()))
            return EXIT_SUCCESS;
        fatalStart(QStringLiteral("single-instance key is taken"));
    }

    auto* profile = new QWebEngineProfile(QString::fromLatin1(AppConfig::kIdentifier), &app);
    profile->installUrlSchemeHandler(AppConfig::kAppScheme, new AssetSchemeHandler(assets, profile));

    HostContext context(OriginPolicy(AppConfig::clientBaseUrl(), AppConfig::serviceDomain()));
    WindowFactory factory(context, profile);
    DeepLinkFacility deepLinks(context, arguments);

    // Facilities in their fixed order, then the host's own commands.
    registerFacilities(context, factory, instance, deepLinks);
    registerNativeCommands(context, factory);

    // The running process takes in the addresses first and then shows a window, even when the
    // second start brought none. The second start's working directory is not used.
    QObject::connect(&instance, &SingleInstance::secondInstance, &context,
                     [&context, &factory, &deepLinks](const QStringList& secondArguments, const QString&) {
                         deepLinks.receiveArguments(secondArguments);
                         EntryWindow::reveal(context, factory);
                     });

    // Pages must go before the profile they use.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &context, [&context] {
        for (WebWindow* window : context.windows().windows())
            delete window;
    });

    // Setup: the login window, the tray, then the addresses the program started with.
    QString error;
    WebWindow* login = EntryWindow::createLoginWindow(factory, &error);
    if (!login)
        fatalStart(error);
    Tray tray(context, factory);
    // The tray's commands work on its icon, so they can be registered only after the tray is
    // built.
    registerTrayFacility(context.router(), *tray.icon());
    // The key is released as part of the restart, so that the new process can become the primary
    // one.
    QObject::connect(&tray, &Tray::restartRequested, &tray,
                     [&instance] { ProcessControl::restart([&instance] { instance.release(); }); });
    DeepLinkRelay relay(context, factory, deepLinks);
    // Connected before the event loop runs, so the first load is not missed; later loads are
    // ignored. A failed load counts as well, because the slot drops the signal's success flag.
    QObject::connect(login->page(), &QWebEnginePage::loadFinished, &relay, &DeepLinkRelay::documentLoaded,
                     Qt::SingleShotConnection);
    relay.deliverStartUrls();

    return app.exec();
}
