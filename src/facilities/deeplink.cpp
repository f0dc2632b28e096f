/*
 * Picks the addresses of one URL scheme out of program arguments and offers them to pages. Those
 * found at construction are kept unchanged for get_current; later ones are announced as they
 * arrive and not stored. registerCommands() is a separate step, and the get_current handler
 * captures this, so the facility must live as long as the router can call it.
 */
#include "facilities/deeplink.h"

#include "facilities/schemeregistration.h"
#include "lib/appconfig.h"
#include "lib/hostcontext.h"
#include "lib/jsontext.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QUrl>

namespace {
// QUrl lower-cases the scheme it parses, so an address matches in any case, provided the constant
// itself is lower-case. The text is passed on as it was given; flags and plain paths drop out.
QStringList schemeUrls(const QStringList& arguments) {
    QStringList urls;
    for (const QString& argument : arguments)
        if (QUrl(argument).scheme() == QLatin1String(AppConfig::kDeepLinkScheme))
            urls.append(argument);
    return urls;
}

} // namespace

DeepLinkFacility::DeepLinkFacility(HostContext& context, const QStringList& startArguments, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_startUrls(schemeUrls(startArguments)) {}

void DeepLinkFacility::receiveArguments(const QStringList& arguments) {
    const QStringList urls = schemeUrls(arguments);
    // A later start without an address announces nothing.
    if (urls.isEmpty())
        return;
    emit newUrls(urls);
    m_context.emitEvent(QString::fromLatin1(kNewUrlEvent), toJsonText(QJsonArray::fromStringList(urls)));
}

void DeepLinkFacility::registerCommands() {
    CommandRouter& router = m_context.router();
    router.addSync("deep-link|get_current", CommandAccess::Facility, [this](const CommandCall&) {
        return m_startUrls.isEmpty() ? CommandResult::success()
                                     : CommandResult::success(QJsonArray::fromStringList(m_startUrls));
    });
    // Only the program's own scheme: a page must not pick the name of a file the host writes.
    const QString scheme = QString::fromLatin1(AppConfig::kDeepLinkScheme);
    // The handlers outlive this function, so each holds its own copy of scheme.
    router.addSync("deep-link|is_registered", CommandAccess::Facility, [scheme](const CommandCall&) {
        return CommandResult::success(SchemeRegistration::isRegistered(scheme));
    });
    router.addSync("deep-link|register", CommandAccess::Facility, [scheme](const CommandCall&) {
        QString error;
        return SchemeRegistration::registerScheme(scheme, QCoreApplication::applicationFilePath(), &error)
                   ? CommandResult::success()
                   : CommandResult::failure(error);
    });
    router.addSync("deep-link|unregister", CommandAccess::Facility, [scheme](const CommandCall&) {
        QString error;
        return SchemeRegistration::unregisterScheme(scheme, &error) ? CommandResult::success()
                                                                    : CommandResult::failure(error);
    });
}
