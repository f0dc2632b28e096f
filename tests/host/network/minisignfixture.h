#pragma once

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

// Keys and signatures made by the minisign tool itself, in a temporary directory.
class MinisignFixture {
public:
    // A fresh unencrypted key pair; false when the tool is missing or fails.
    bool generate(const QString& name) {
        return run({"-G", "-W", "-p", path(name + ".pub"), "-s", path(name + ".key")});
    }
    // Signs `data` with key `name`; answers the signature file's text. `legacy` asks for the
    // unhashed format.
    QByteArray sign(const QString& name, const QByteArray& data, bool legacy = false) {
        const QString file = path("signed-" + QString::number(m_counter++));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size())
            return {};
        out.close();
        QStringList arguments{"-S", "-W", "-s", path(name + ".key"), "-t", "release 2.0.0", "-m", file};
        if (legacy)
            arguments.prepend("-l");
        return run(arguments) ? read(file + ".minisig") : QByteArray();
    }
    QByteArray publicKey(const QString& name) { return read(path(name + ".pub")); }

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    static QByteArray read(const QString& file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    static bool run(const QStringList& arguments) {
        QProcess process;
        process.start("minisign", arguments);
        return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    int m_counter = 0;
};
