/*
 * Adds a command that imitates a file drag over the calling window. The handler checks the
 * arguments, finds the window by the call's label and defers to the event loop, where deliver
 * builds Qt drag events and sends them to the window. From there WebWindow's own event handlers
 * run, and the reply follows once they return.
 */
#include "lib/filedrophook.h"

#include "lib/commandargs.h"
#include "lib/hostcontext.h"
#include "lib/webwindow.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {
constexpr Qt::DropActions kActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// The events only point at `data`, which lives on this stack frame; that holds because sendEvent
// returns after the window has handled them.
void deliver(WebWindow& window, const QString& phase, const QStringList& paths, QPoint position) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    if (phase == QLatin1String("hover")) {
        // An enter comes before the move, as in a real drag, and it is the enter that makes
        // WebWindow note a file drag inside.
        QDragEnterEvent enter(position, kActions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        QDragMoveEvent move(position, kActions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &move);
    } else if (phase == QLatin1String("leave")) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(&window, &leave);
    } else {
        // Whatever is neither hover nor leave is a drop; the command handler has already refused
        // other phases.
        QDropEvent drop(position, kActions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &drop);
    }
}
} // namespace

void registerFileDropHook(HostContext& context) {
    context.router().add(
        "test|drag_files", CommandAccess::ApplicationOnly,
        [&context](const CommandCall& call, const CommandReply& reply) {
            CommandArgs args(call);
            const QString phase = args.string("phase");
            const QStringList paths = args.optionalStringList("paths");
            // Missing coordinates count as 0, and fractions are cut towards zero, so 12.9 becomes
            // 12.
            const QPoint position(int(args.optionalNumber("x", 0)), int(args.optionalNumber("y", 0)));
            if (!args.ok())
                return reply(args.failure());
            if (phase != QLatin1String("hover") && phase != QLatin1String("leave") &&
                phase != QLatin1String("drop"))
                return reply(CommandResult::failure(QStringLiteral("phase must be hover, leave or drop")));
            // The window can close before the timer fires, so it is held through a QPointer.
            QPointer<WebWindow> window = context.windows().find(call.windowLabel);
            if (!window)
                return reply(CommandResult::failure(QStringLiteral("no window `%1`").arg(call.windowLabel)));
            // Out of the channel's call first: the view waits for the page while it handles a drag.
            QTimer::singleShot(0, window, [window, phase, paths, position, reply] {
                // The window is also the timer's context object, so this body does not run once it
                // is destroyed and the dereference holds.
                deliver(*window, phase, paths, position);
                reply(CommandResult::success());
            });
        });
}
