#pragma once

#include <QObject>
#include <QStringList>

class DeepLinkFacility;
class HostContext;
class WindowFactory;

// Hands sign-in callback addresses to the pages as `oauth-callback` and brings the user back.
class DeepLinkRelay : public QObject {
    Q_OBJECT
public:
    static constexpr int kStartDelayMs = 500;

    DeepLinkRelay(HostContext& context, WindowFactory& factory, DeepLinkFacility& deepLinks,
                  QObject* parent = nullptr);

    // The addresses the program started with are held until a page of the application listens for
    // them, or the login document has loaded and had half a second to listen; never sooner than half
    // a second from now. Each is delivered once.
    void deliverStartUrls();
    // The login window's first document finished loading.
    void documentLoaded();

private:
    void deliverNow(const QStringList& urls);
    void deliverHeld();

    HostContext& m_context;
    WindowFactory& m_factory;
    DeepLinkFacility& m_deepLinks;
    QStringList m_held;
    bool m_waited = false;
    bool m_pageReady = false;
};
