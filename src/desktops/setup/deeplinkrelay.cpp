/*
 * Forwards sign-in callback addresses to the pages by two paths. Addresses that arrive while the
 * program runs are emitted at once and bring a window forward; start addresses wait in m_held
 * until both m_waited and m_pageReady are set. The start delay, a listening page and a loaded
 * document set these flags in whatever order they happen, and each then calls deliverHeld, so the
 * one that completes the pair releases the queue.
 */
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
    connect(&context, &HostContext::pageListening, this, [this](const QString&, const QString& event) {
        if (event != kEvent)
            return;
        // The flag stays set, so if the start delay is still running, its timer delivers the
        // addresses later.
        m_pageReady = true;
        deliverHeld();
    });
}

void DeepLinkRelay::deliverStartUrls() {
    for (const QString& url : m_deepLinks.startUrls())
        if (OAuthCallback::isCallback(url))
            m_held.append(OAuthCallback::payloadText(url));
    QTimer::singleShot(kStartDelayMs, Qt::PreciseTimer, this, [this] {
        m_waited = true;
        deliverHeld();
    });
}

void DeepLinkRelay::documentLoaded() {
    // A finished load does not prove that the page's scripts are listening yet, hence the extra
    // delay.
    QTimer::singleShot(kStartDelayMs, Qt::PreciseTimer, this, [this] {
        m_pageReady = true;
        deliverHeld();
    });
}

void DeepLinkRelay::deliverHeld() {
    if (!m_waited || !m_pageReady)
        return;
    // Taken first: a listener added while these go out must not see them again.
    const QStringList held = std::exchange(m_held, {});
    for (const QString& payload : held)
        m_context.emitEvent(kEvent, payload);
}

void DeepLinkRelay::deliverNow(const QStringList& urls) {
    for (const QString& url : urls) {
        // Other addresses neither send an event nor raise a window.
        if (!OAuthCallback::isCallback(url))
            continue;
        m_context.emitEvent(kEvent, OAuthCallback::payloadText(url));
        EntryWindow::reveal(m_context, m_factory);
    }
}
