/*
 * Sorts page URLs by origin, trying the application's base first, then the service domain; invalid
 * URLs are Other.
 */
#include "lib/originpolicy.h"

OriginPolicy::OriginPolicy(QUrl applicationBase, QString serviceDomain)
    : m_applicationBase(std::move(applicationBase))
    , m_serviceDomain(std::move(serviceDomain).toLower()) {}

OriginKind OriginPolicy::classify(const QUrl& pageUrl) const {
    if (!pageUrl.isValid())
        return OriginKind::Other;
    const auto sameOrigin = [](const QUrl& a, const QUrl& b) {
        return a.scheme() == b.scheme() && a.host() == b.host() && a.port() == b.port();
    };
    if (sameOrigin(pageUrl, m_applicationBase))
        return OriginKind::Application;
    const QString host = pageUrl.host().toLower();
    // The joined dot admits `a.example.org` but neither `example.org` nor `badexample.org`. An
    // empty service domain trusts no remote page.
    if (pageUrl.scheme() == QLatin1String("https") && !m_serviceDomain.isEmpty() &&
        host.endsWith('.' + m_serviceDomain))
        return OriginKind::TrustedRemote;
    return OriginKind::Other;
}
