#pragma once

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

// JSON text of any value, scalars included.
QString toJsonText(const QJsonValue& value);
// JSON text of an object whose keys keep the given order (QJsonObject sorts them).
QString orderedObjectText(const QList<QPair<QString, QJsonValue>>& fields);
