#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A daemon of the test's own session, started for one test and stopped with it. It counts as
// ready once it owns its name on the session bus.
class SessionDaemon {
public:
    SessionDaemon(const QString& program, const QStringList& arguments, const QString& busName,
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    ~SessionDaemon();

    // Empty when the daemon owns its bus name; otherwise what went wrong.
    QString waitUntilReady(int timeoutMs = 15000);
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
    QString m_busName;
};
