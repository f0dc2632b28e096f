#pragma once

#include <QObject>
#include <QStringList>

class HostContext;

// Addresses of the program's URL scheme: those it started with, and those later starts hand over.
class DeepLinkFacility : public QObject {
    Q_OBJECT
public:
    static constexpr auto kNewUrlEvent = "deep-link://new-url";

    DeepLinkFacility(HostContext& context, const QStringList& startArguments, QObject* parent = nullptr);

    const QStringList& startUrls() const { return m_startUrls; }
    // Announces the scheme addresses among a later start's arguments, to the host and to every window.
    void receiveArguments(const QStringList& arguments);
    void registerCommands();

signals:
    void newUrls(const QStringList& urls);

private:
    HostContext& m_context;
    QStringList m_startUrls;
};
