/*
 * Serves two application-only commands: one builds a window from a recipe, the other resizes an
 * existing window in timed steps. Each handler reads its arguments through CommandArgs, replies
 * with the failure if that reports one, and otherwise goes on to its work. The resize answers
 * late, from a timer callback, so the state it needs is captured by that callback and outlives the
 * handler.
 */
#include "desktops/commands/windowcommands.h"

#include "desktops/commands/resizesteps.h"
#include "desktops/setup/windowrecipes.h"
#include "lib/commandargs.h"
#include "lib/hostcontext.h"
#include "lib/hostlog.h"
#include "lib/webwindow.h"
#include "lib/windowfactory.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {
void createWindow(WindowFactory& factory, const CommandCall& call, const CommandReply& reply) {
    CommandArgs args(call);
    const QString label = args.string("label");
    const QString url = args.string("url");
    const QString title = args.string("title");
    const bool shadow = args.optionalBoolean("shadow", true);
    if (!args.ok())
        return reply(args.failure());

    HostLog::out(QStringLiteral("创建窗口：%1, %2").arg(title, url));
    // Only `extend` takes the caller's route and title; for other labels the url and title reach
    // only the log line.
    const std::optional<WindowRecipe> recipe = label == QLatin1String("extend")
                                                   ? WindowRecipes::extend(url, title, shadow)
                                                   : WindowRecipes::fixed(label, shadow);
    // A label without a recipe counts as success and builds nothing.
    if (!recipe)
        return reply(CommandResult::success());
    QString error;
    if (!factory.build(*recipe, &error))
        return reply(CommandResult::failure(error));
    reply(CommandResult::success());
}

// Sets the window's inner size; a window that must not be resized by the user stays fixed.
void setInnerSize(WebWindow* window, QSize size) {
    // Equal minimum and maximum sizes mark a fixed window. Both limits must move with the size,
    // since a plain resize would be clamped to the old ones.
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(size);
    else
        window->resize(size);
}

void animateWindowResize(HostContext& context, const CommandCall& call, const CommandReply& reply) {
    CommandArgs args(call);
    const QString label = args.string("windowLabel");
    const double width = args.number("toWidth");
    const double height = args.number("toHeight");
    const qint64 duration = args.optionalCount("duration", 300);
    const qint64 steps = args.optionalCount("steps", 30);
    if (!args.ok())
        return reply(args.failure());

    // The window can be destroyed while the animation runs; the pointer then turns null, and tick
    // checks it before each step.
    QPointer<WebWindow> window = context.windows().find(label);
    if (!window)
        return reply(CommandResult::failure(QStringLiteral("找不到窗口: ") + label));
    // No steps at all would divide by zero: treat it as a single step.
    const int stepCount = int(std::clamp<qint64>(steps, 1, 10000));
    // Integer division: the defaults give 300 / 30 = 10 ms, while 20 ms over 30 steps gives 0, a
    // timer that fires on each pass of the event loop.
    const int pauseMs = int(std::min<qint64>(duration / stepCount, 60000));
    const auto sizes =
        std::make_shared<QList<QSize>>(resizeSteps(window->size(), QSizeF(width, height), stepCount));
    if (sizes->isEmpty())
        return reply(CommandResult::success());

    // One size now, the next after each pause; the event loop keeps running in between.
    auto* timer = new QTimer(&context);
    timer->setInterval(pauseMs);
    // The connection stores a copy of tick while the first call below runs the original, so both
    // must advance one shared index.
    auto next = std::make_shared<qsizetype>(0);
    const auto tick = [timer, window, sizes, next, reply, label] {
        if (!window) {
            timer->deleteLater();
            return reply(CommandResult::failure(QStringLiteral("找不到窗口: ") + label));
        }
        // The reply comes one pause after the last size was set: 30 steps give 31 sizes, and the
        // 32nd tick answers.
        if (*next == sizes->size()) {
            timer->deleteLater();
            return reply(CommandResult::success());
        }
        setInnerSize(window, sizes->at((*next)++));
    };
    QObject::connect(timer, &QTimer::timeout, timer, tick);
    // This first tick sets the starting size, so visible movement begins one pause later.
    tick();
    timer->start();
}
} // namespace

void registerWindowCommands(HostContext& context, WindowFactory& factory) {
    CommandRouter& router = context.router();
    router.add("create_window", CommandAccess::ApplicationOnly,
               [&factory](const CommandCall& call, const CommandReply& reply) {
                   createWindow(factory, call, reply);
               });
    router.add("animate_window_resize", CommandAccess::ApplicationOnly,
               [&context](const CommandCall& call, const CommandReply& reply) {
                   animateWindowResize(context, call, reply);
               });
}
