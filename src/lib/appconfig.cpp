/*
 * Supplies endpoints fixed at build time and composes window addresses from a base and a route.
 */
#include "lib/appconfig.h"

namespace AppConfig {

QString apiBaseUrl() {
    return QStringLiteral(LUMIVALE_API_BASE_URL);
}
QString siteUrl() {
    return QStringLiteral(LUMIVALE_SITE_URL);
}
QString serviceDomain() {
    return QStringLiteral(LUMIVALE_SERVICE_DOMAIN);
}

QUrl clientBaseUrl() {
    const QString dev = qEnvironmentVariable("LUMIVALE_DEV_URL");
    return QUrl(dev.isEmpty() ? QString::fromLatin1(kAppOrigin) : dev);
}

QUrl clientUrl(const QString& route) {
    QUrl url = clientBaseUrl();
    // Parsing the route separates its parts: "chat?id=7#top" becomes path "/chat", query "id=7"
    // and fragment "top".
    const QUrl relative(route.startsWith('/') ? route : '/' + route);
    url.setPath(relative.path());
    url.setQuery(relative.query());
    url.setFragment(relative.fragment());
    return url;
}

} // namespace AppConfig
