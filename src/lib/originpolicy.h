#pragma once

#include <QString>
#include <QUrl>

// Who a page is, for the permission check of every bridge call.
enum class OriginKind {
    Application,   // the embedded client (or the dev server during development)
    TrustedRemote, // https://*.<service domain>: facility commands only
    Other,         // anything else: nothing
};

class OriginPolicy {
public:
    OriginPolicy(QUrl applicationBase, QString serviceDomain);

    OriginKind classify(const QUrl& pageUrl) const;

private:
    QUrl m_applicationBase;
    QString m_serviceDomain;
};
