/*
 * Reads typed values out of a call's JSON arguments while keeping at most one error. Each reader
 * fetches through take, checks the type and records a mismatch through fail, then returns a usable
 * value either way. The reader refers to the call without copying it, so the call must outlive it.
 */
#include "lib/commandargs.h"

#include <QJsonArray>
#include <cmath>

// Null counts as missing. A required "value" absent from window|set_title gives "invalid args
// `value` for command `window|set_title`: command window|set_title missing required key value".
QJsonValue CommandArgs::take(const QString& name, bool required) {
    const QJsonValue value = m_call.args.value(name);
    if (required && (value.isUndefined() || value.isNull()) && ok())
        m_error = QStringLiteral("invalid args `%2` for command `%1`: command %1 missing required key %2")
                      .arg(m_call.command, name);
    return value;
}

void CommandArgs::fail(const QString& name, const char* expected) {
    // The first error wins, so later mismatches cannot hide the argument that failed first.
    if (ok())
        m_error = QStringLiteral("invalid args `%2` for command `%1`: expected %3")
                      .arg(m_call.command, name, QLatin1String(expected));
}

QString CommandArgs::string(const QString& name) {
    const QJsonValue value = take(name, true);
    // Missing and null are left out because take has already reported them with its own message.
    if (!value.isString() && !value.isUndefined() && !value.isNull())
        fail(name, "a string");
    return value.toString();
}

double CommandArgs::number(const QString& name) {
    const QJsonValue value = take(name, true);
    if (!value.isDouble() && !value.isUndefined() && !value.isNull())
        fail(name, "a number");
    return value.toDouble();
}

bool CommandArgs::boolean(const QString& name) {
    const QJsonValue value = take(name, true);
    if (!value.isBool() && !value.isUndefined() && !value.isNull())
        fail(name, "a boolean");
    return value.toBool();
}

QString CommandArgs::optionalString(const QString& name, const QString& fallback) {
    const QJsonValue value = take(name, false);
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (!value.isString())
        fail(name, "a string");
    // A value of the wrong type yields an empty string here, not the fallback; the number and
    // boolean readers do return their fallback in that case.
    return value.toString();
}

double CommandArgs::optionalNumber(const QString& name, double fallback) {
    const QJsonValue value = take(name, false);
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (!value.isDouble())
        fail(name, "a number");
    return value.toDouble(fallback);
}

bool CommandArgs::optionalBoolean(const QString& name, bool fallback) {
    const QJsonValue value = take(name, false);
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (!value.isBool())
        fail(name, "a boolean");
    return value.toBool(fallback);
}

QJsonObject CommandArgs::optionalObject(const QString& name) {
    const QJsonValue value = take(name, false);
    if (!value.isObject() && !value.isUndefined() && !value.isNull())
        fail(name, "an object");
    // Absent, null and {} all come back as an empty object, so callers cannot tell them apart.
    return value.toObject();
}

QStringList CommandArgs::optionalStringList(const QString& name) {
    const QJsonValue value = take(name, false);
    QStringList list;
    if (value.isUndefined() || value.isNull())
        return list;
    for (const auto& item : value.toArray()) {
        // Stopping early leaves the list shorter than the array, which the size check below turns
        // into an error: ["a", 1, "b"] yields one item against three.
        if (!item.isString())
            break;
        list.append(item.toString());
    }
    if (!value.isArray() || list.size() != value.toArray().size())
        fail(name, "a list of strings");
    return list;
}

qint64 CommandArgs::optionalCount(const QString& name, qint64 fallback) {
    const double value = optionalNumber(name, double(fallback));
    // JSON numbers are doubles, which hold whole numbers exactly up to 2^53, about 9.007e15; the
    // limit stays just below that, so the cast is exact. 2.5 and -1 fail. The fallback passes
    // through the same test, so it must itself be a non-negative count.
    if (value < 0 || value != std::floor(value) || value > 9e15) {
        fail(name, "a non-negative integer");
        return fallback;
    }
    return qint64(value);
}
