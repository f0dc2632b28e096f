#pragma once

#include <QObject>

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

    // The addresses the program started with, each half a second later so the login page can subscribe.
    void deliverStartUrls();

private:
    void deliverNow(const QStringList& urls);

    HostContext& m_context;
    WindowFactory& m_factory;
    DeepLinkFacility& m_deepLinks;
};
