#pragma once

#include "lib/commandrouter.h"

#include <QStringList>

// Reads a call's arguments. The first missing argument or argument of the wrong type is kept as an
// error naming the command and the argument; readers then answer defaults, so a handler reads all
// its arguments and checks `ok()` once.
class CommandArgs {
public:
    explicit CommandArgs(const CommandCall& call)
        : m_call(call) {}

    QString string(const QString& name);
    double number(const QString& name);
    bool boolean(const QString& name);
    // Absent or null arguments take `fallback`.
    QString optionalString(const QString& name, const QString& fallback = {});
    double optionalNumber(const QString& name, double fallback);
    bool optionalBoolean(const QString& name, bool fallback);
    QJsonObject optionalObject(const QString& name);
    QStringList optionalStringList(const QString& name);
    // A non-negative whole number, absent or null taking `fallback`.
    qint64 optionalCount(const QString& name, qint64 fallback);

    const CommandCall& call() const { return m_call; }
    bool ok() const { return m_error.isEmpty(); }
    // Takes over another reader's error (for nested option objects), unless this one failed first.
    void adopt(const CommandArgs& other) {
        if (ok())
            m_error = other.m_error;
    }
    CommandResult failure() const { return CommandResult::failure(m_error); }

    // Records that `name` is not what the command expects, unless an earlier argument failed.
    void fail(const QString& name, const char* expected);

private:
    QJsonValue take(const QString& name, bool required);

    const CommandCall& m_call;
    QString m_error;
};
