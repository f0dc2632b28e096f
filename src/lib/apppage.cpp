#include "lib/apppage.h"

#include <QColor>
#include <QDesktopServices>

AppPage::AppPage(QWebEngineProfile* profile, const OriginPolicy& originPolicy, QObject* parent)
    : QWebEnginePage(profile, parent)
    , m_originPolicy(originPolicy) {
    setBackgroundColor(Qt::transparent);
}

bool AppPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (!isMainFrame || m_originPolicy.classify(url) == OriginKind::Application)
        return true;
    if (type == NavigationTypeLinkClicked && (url.scheme() == "http" || url.scheme() == "https"))
        QDesktopServices::openUrl(url);
    return false;
}

QWebEnginePage* AppPage::createWindow(WebWindowType) {
    // A page asking for a new browser window (target=_blank, window.open) gets a throw-away page
    // whose first navigation is sent to the system browser.
    auto* relay = new QWebEnginePage(profile(), this);
    connect(relay, &QWebEnginePage::urlChanged, this, [relay](const QUrl& url) {
        if (url.scheme() == "http" || url.scheme() == "https")
            QDesktopServices::openUrl(url);
        relay->deleteLater();
    });
    return relay;
}
