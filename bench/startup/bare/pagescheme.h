#pragma once

#include <QWebEngineUrlSchemeHandler>

// Serves the static page from the program's resources at app://localhost.
class PageScheme : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    // Must run before the application object exists.
    static void registerScheme();

    void requestStarted(QWebEngineUrlRequestJob* job) override;
};
