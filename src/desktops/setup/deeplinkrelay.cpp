#include "desktops/setup/deeplinkrelay.h"

#include "desktops/setup/entrywindow.h"
#include "desktops/setup/oauthcallback.h"
#include "facilities/deeplink.h"
#include "lib/hostcontext.h"

#include <QTimer>

namespace {
const QString kEvent = QStringLiteral("oauth-callback");
}

DeepLinkRelay::DeepLinkRelay(HostContext& context, WindowFactory& factory, DeepLinkFacility& deepLinks,
                             QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_factory(factory)
    , m_deepLinks(deepLinks) {
    connect(&deepLinks, &DeepLinkFacility::newUrls, this, &DeepLinkRelay::deliverNow);
}

void DeepLinkRelay::deliverStartUrls() {
    for (const QString& url : m_deepLinks.startUrls()) {
        if (!OAuthCallback::isCallback(url))
            continue;
        QTimer::singleShot(kStartDelayMs, this, [this, payload = OAuthCallback::payloadText(url)] {
            m_context.emitEvent(kEvent, payload);
        });
    }
}

void DeepLinkRelay::deliverNow(const QStringList& urls) {
    for (const QString& url : urls) {
        if (!OAuthCallback::isCallback(url))
            continue;
        m_context.emitEvent(kEvent, OAuthCallback::payloadText(url));
        EntryWindow::reveal(m_context, m_factory);
    }
}
