/*
 * Turns the router's callback style into a plain call for tests. The caller's thread runs the
 * event loop until the answer arrives, so commands that finish later work as well as immediate
 * ones.
 */
#pragma once

#include "lib/commandrouter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <optional>

// Dispatches a call from the application's own page and waits, serving events, for its one answer.
inline CommandResult callCommand(const CommandRouter& router, const QString& command,
                                 const QJsonObject& args = {}, int timeoutMs = 10000) {
    std::optional<CommandResult> answer;
    // Counted apart from the answer, since a second answer would simply overwrite the first.
    int answers = 0;
    router.dispatch({command, args, "main", OriginKind::Application}, [&](const CommandResult& result) {
        answer = result;
        ++answers;
    });
    QElapsedTimer clock;
    clock.start();
    // An answer given during dispatch skips the loop. Otherwise each pass serves events for about
    // 20 ms at most before the time limit is checked again.
    while (!answer && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!answer)
        return CommandResult::failure("no answer within the time limit");
    if (answers != 1)
        return CommandResult::failure("answered more than once");
    return *answer;
}
