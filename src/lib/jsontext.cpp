/*
 * Serialises JSON values to compact text, with an object form built by hand to keep its keys in
 * order.
 */
#include "lib/jsontext.h"

#include <QJsonArray>
#include <QJsonDocument>

QString toJsonText(const QJsonValue& value) {
    // QJsonDocument only wraps arrays and objects; scalars go through a one-element array.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Strips the two brackets: `[5]` has three bytes, so one byte from index 1 remains.
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

QString orderedObjectText(const QList<QPair<QString, QJsonValue>>& fields) {
    QString text = QStringLiteral("{");
    for (const auto& [key, value] : fields) {
        // Longer than the opening brace means a field precedes.
        if (text.size() > 1)
            text += ',';
        text += toJsonText(key) + ':' + toJsonText(value);
    }
    return text + '}';
}
