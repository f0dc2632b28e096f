#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

// One running process per user and data directory. A later start hands its arguments and working
// directory to the running process and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString key, QObject* parent = nullptr);

    // True when a running process took the arguments; usable before the application object exists.
    static bool forwardToPrimary(const QString& key, const QStringList& arguments,
                                 const QString& workingDirectory);
    // The key for this user's data directory.
    static QString keyFor(const QString& identifier, const QString& dataDirectory);

    // Become the running process; false when another took the key first.
    bool listen();
    // Gives the key up, for a relaunch.
    void release();

signals:
    void secondInstance(const QStringList& arguments, const QString& workingDirectory);

private:
    QString m_key;
    QLocalServer* m_server = nullptr;
};
