/*
 * Runs a child process for as long as the object lives and reports when it owns its name on the
 * session bus. The constructor only launches it; a failed start or an early exit shows up in
 * waitUntilReady. The destructor asks it to end, and kills it after five seconds.
 */
#include "sessiondaemon.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>

SessionDaemon::SessionDaemon(const QString& program, const QStringList& arguments, const QString& busName,
                             const QProcessEnvironment& environment)
    : m_busName(busName) {
    // Environment and channel mode take effect at start, so both are set before it.
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, arguments);
}

SessionDaemon::~SessionDaemon() {
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(2000);
}

QString SessionDaemon::waitUntilReady(int timeoutMs) {
    if (!m_process.waitForStarted(5000))
        return m_process.program() + " did not start: " + m_process.errorString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return "no session bus: " + bus.lastError().message();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // The name is checked before the process state, so a launcher that has exited still counts
        // as ready if the name is owned.
        if (bus.interface()->isServiceRegistered(m_busName).value())
            return {};
        if (m_process.state() == QProcess::NotRunning)
            return m_process.program() + " ended before it owned " + m_busName;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return m_process.program() + " did not own " + m_busName + " in time";
}
