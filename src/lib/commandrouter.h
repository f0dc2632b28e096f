#pragma once

#include "lib/originpolicy.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <functional>

// Which pages may call a command: the host's own commands only from the application's pages,
// facility commands also from trusted remote pages.
enum class CommandAccess { ApplicationOnly, Facility };

struct CommandCall {
    QString command;
    QJsonObject args;
    QString windowLabel;
    OriginKind origin = OriginKind::Other;
};

// A command answers once: a JSON value, or an error text that rejects the caller's promise.
struct CommandResult {
    bool ok = true;
    QJsonValue value;
    QString error;
    QString jsonText; // when set, sent instead of `value` (objects whose key order matters)

    static CommandResult success(QJsonValue value = QJsonValue::Null) {
        return {true, std::move(value), {}, {}};
    }
    static CommandResult successText(QString jsonText) { return {true, {}, {}, std::move(jsonText)}; }
    static CommandResult failure(QString error) { return {false, QJsonValue::Null, std::move(error), {}}; }

    // What the page receives: the value's JSON, or the error as a JSON string.
    QString toJsonText() const;
};

using CommandReply = std::function<void(const CommandResult&)>;
using CommandHandler = std::function<void(const CommandCall&, const CommandReply&)>;

class CommandRouter {
public:
    void add(const QString& name, CommandAccess access, CommandHandler handler);
    // For handlers that answer at once.
    void addSync(const QString& name, CommandAccess access,
                 std::function<CommandResult(const CommandCall&)> handler);

    bool contains(const QString& name) const { return m_routes.contains(name); }
    void dispatch(const CommandCall& call, const CommandReply& reply) const;

private:
    struct Route {
        CommandAccess access;
        CommandHandler handler;
    };
    QHash<QString, Route> m_routes;
};
