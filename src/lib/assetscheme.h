#pragma once

#include "lib/assettable.h"

#include <QWebEngineUrlSchemeHandler>

// Serves the embedded client at app://localhost.
class AssetSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    AssetSchemeHandler(AssetTable table, QObject* parent = nullptr);

    // Must run before the application object exists.
    static void registerScheme();

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    AssetTable m_table;
};
