/*
 * Records what a host context sends so that tests can query it by event name. Each signal is
 * parsed as it arrives and appended to one list, and a query returns a filtered copy in sending
 * order. The printers below let GoogleTest show Qt values as text in its failure messages.
 */
#pragma once

#include "lib/hostcontext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QList>
#include <ostream>

// The events a host context sends, in order, with their payloads parsed.
class HostEvents {
public:
    struct Event {
        QString target;
        QString name;
        QJsonValue payload;
    };

    // The handler keeps `this`, so the recorder must stay at one address while the context can
    // still send.
    explicit HostEvents(HostContext& context) {
        QObject::connect(&context, &HostContext::eventSent, &context,
                         [this](const QString& target, const QString& name, const QString& payload) {
                             // A Qt JSON document must be an array or an object at the top, so the
                             // payload is wrapped in brackets and taken out again as element 0. A
                             // bare null or number can be read this way too. Text that does not
                             // parse gives an undefined value.
                             const QJsonDocument document =
                                 QJsonDocument::fromJson('[' + payload.toUtf8() + ']');
                             m_events.append({target, name, document.array().at(0)});
                         });
    }

    QList<Event> on(const QString& name) const {
        QList<Event> matching;
        for (const Event& event : m_events)
            if (event.name == name)
                matching.append(event);
        return matching;
    }

private:
    QList<Event> m_events;
};

// Readable failure messages for JSON and text values.
inline void PrintTo(const QJsonValue& value, std::ostream* out) {
    *out << QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}
inline void PrintTo(const QJsonObject& object, std::ostream* out) {
    PrintTo(QJsonValue(object), out);
}
// The quotes make empty text and outer spaces visible.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
