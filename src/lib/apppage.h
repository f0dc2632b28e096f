#pragma once

#include "lib/originpolicy.h"

#include <QWebEnginePage>

// Keeps a window on the application's own pages: other addresses open in the system browser.
class AppPage : public QWebEnginePage {
    Q_OBJECT
public:
    AppPage(QWebEngineProfile* profile, const OriginPolicy& originPolicy, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    const OriginPolicy& m_originPolicy;
};
