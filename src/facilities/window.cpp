/*
 * Registers synchronous window commands on the host's router and carries them out on Qt windows.
 * Commands aimed at an existing window go through add, which finds the window and settles argument
 * errors, so the actions themselves mostly just touch the widget. Creation takes another path:
 * options become a recipe, the factory builds from it, and the outcome is both returned and sent
 * out as an event. The registered closures hold references to the context and the factory, so both
 * must stay alive for as long as the router can run them.
 */
#include "facilities/window.h"

#include "facilities/windowoptions.h"
#include "lib/commandargs.h"
#include "lib/hostcontext.h"
#include "lib/jsontext.h"
#include "lib/webwindow.h"
#include "lib/windowfactory.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <QWindow>

namespace {
using WindowAction = std::function<CommandResult(WebWindow&, CommandArgs&)>;

// Scales first and rounds each side on its own, so 333x200 at ratio 1.25 (416.25 by 250) reads as
// 416x250.
QJsonObject sizeJson(QSize logical, double ratio) {
    return {{"width", qRound(logical.width() * ratio)}, {"height", qRound(logical.height() * ratio)}};
}

// Coordinates may be negative on a screen left of or above the primary one: (-100, 40) at ratio
// 1.5 gives (-150, 60).
QJsonObject pointJson(QPoint logical, double ratio) {
    return {{"x", qRound(logical.x() * ratio)}, {"y", qRound(logical.y() * ratio)}};
}

// Changes one window flag and keeps the window's visibility. A flag that already has the wanted
// state returns early, which spares a shown window a needless hide and show.
void setFlag(WebWindow& window, Qt::WindowType flag, bool on) {
    if (window.windowFlags().testFlag(flag) == on)
        return;
    // Read before the flag changes, because afterwards isVisible would answer false even for a
    // window that was on screen.
    const bool visible = window.isVisible();
    window.setWindowFlag(flag, on);
    if (visible) // changing flags hides a shown window
        window.show();
}

// Reads {width, height} or {x, y} from the `value` argument.
std::optional<QPointF> pair(CommandArgs& args, const char* first, const char* second) {
    const QJsonObject value = args.optionalObject("value");
    // Stops on a value of the wrong type, or on an argument that failed earlier. An absent value
    // passes here as an empty object and is caught by the number check below.
    if (!args.ok())
        return std::nullopt;
    if (!value.value(first).isDouble() || !value.value(second).isDouble()) {
        // The first key's initial letter tells the two callers' shapes apart, so a new pair of
        // keys needs its own message here.
        args.fail("value", first[0] == 'x' ? "an object with numbers x and y"
                                           : "an object with numbers width and height");
        return std::nullopt;
    }
    return QPointF(value.value(first).toDouble(), value.value(second).toDouble());
}

// Registers one command whose action runs on an already resolved window. Without a label argument
// the target is the calling window; a label that matches no window fails before the action runs.
void add(HostContext& context, const char* command, WindowAction action) {
    const QString name = QStringLiteral("window|") + QLatin1String(command);
    context.router().addSync(name, CommandAccess::Facility, [&context, action](const CommandCall& call) {
        CommandArgs args(call);
        const QString label = args.optionalString("label", call.windowLabel);
        if (!args.ok())
            return args.failure();
        WebWindow* window = context.windows().find(label);
        if (!window)
            return CommandResult::failure(QStringLiteral("window not found: ") + label);
        // The action may read more arguments, so errors are checked again after it. That is why
        // setters can return success unconditionally: a recorded argument error replaces their
        // result.
        CommandResult result = action(*window, args);
        return args.ok() ? result : args.failure();
    });
}

// Builds a window and reports the outcome twice, as the command's result and as an event. Bad
// options are answered to the caller alone; events are sent only once a build has been tried.
CommandResult create(HostContext& context, WindowFactory& factory, const CommandCall& call) {
    CommandArgs args(call);
    const QJsonObject options = args.optionalObject("options");
    // Missing options arrive as an empty object and then fail on the required label. The recipe
    // reader passes its error to args, so the single check below covers both levels.
    const WindowRecipe recipe = windowRecipeFromOptions(options, args);
    if (!args.ok())
        return args.failure();
    QString error;
    if (!factory.build(recipe, &error)) {
        context.emitEvent("window://error", orderedObjectText({{"label", recipe.label}, {"error", error}}));
        return CommandResult::failure(error);
    }
    context.emitEvent("window://created", orderedObjectText({{"label", recipe.label}}));
    return CommandResult::success();
}
} // namespace

void registerWindowFacility(HostContext& context, WindowFactory& factory) {
    context.router().addSync(
        "window|create", CommandAccess::Facility,
        [&context, &factory](const CommandCall& call) { return create(context, factory, call); });
    context.router().addSync("window|get_all_windows", CommandAccess::Facility,
                             [&context](const CommandCall&) {
                                 QJsonArray labels;
                                 for (const WebWindow* window : context.windows().windows())
                                     labels.append(window->label());
                                 return CommandResult::success(labels);
                             });
    // The one-line actions below join a void window call and done() with the comma operator, so
    // that they still return a result.
    const auto done = [] { return CommandResult::success(); };
    add(context, "show", [done](WebWindow& w, CommandArgs&) { return w.show(), done(); });
    add(context, "hide", [done](WebWindow& w, CommandArgs&) { return w.hide(), done(); });
    add(context, "set_focus", [done](WebWindow& w, CommandArgs&) {
        w.raise();
        w.activateWindow();
        return done();
    });
    add(context, "minimize", [done](WebWindow& w, CommandArgs&) { return w.showMinimized(), done(); });
    add(context, "unminimize", [done](WebWindow& w, CommandArgs&) {
        // Clears only the minimized bit, so a window that was maximized before being minimized
        // comes back maximized; showNormal would lose that.
        w.setWindowState(w.windowState() & ~Qt::WindowMinimized);
        return done();
    });
    add(context, "maximize", [done](WebWindow& w, CommandArgs&) { return w.showMaximized(), done(); });
    add(context, "unmaximize", [done](WebWindow& w, CommandArgs&) { return w.showNormal(), done(); });
    // Kept in a variable because two command names share the same behaviour.
    const WindowAction toggleMaximize = [done](WebWindow& w, CommandArgs&) {
        w.isMaximized() ? w.showNormal() : w.showMaximized();
        return done();
    };
    add(context, "toggle_maximize", toggleMaximize);
    add(context, "internal_toggle_maximize", toggleMaximize);
    add(context, "center", [done](WebWindow& w, CommandArgs&) {
        if (const QScreen* screen = w.screen()) {
            // Centres the whole frame in the area left free by panels and taskbars. move() places
            // the frame's corner, so the frame's top-left is passed and not the content's. With a
            // free area of 1920x1040 at the origin and a frame of 800x600, the window lands at
            // (560, 220).
            QRect frame = w.frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            w.move(frame.topLeft());
        }
        return done();
    });
    add(context, "close", [done](WebWindow& w, CommandArgs&) { return w.close(), done(); });
    add(context, "destroy", [done](WebWindow& w, CommandArgs&) { return w.destroyWindow(), done(); });
    add(context, "start_dragging", [](WebWindow& w, CommandArgs&) {
        // The native handle is null until the window has been created on the platform, and
        // startSystemMove answers false where the platform cannot do it; both cases become a
        // failure.
        QWindow* handle = w.windowHandle();
        return handle && handle->startSystemMove()
                   ? CommandResult::success()
                   : CommandResult::failure("window|start_dragging: not supported here");
    });

    add(context, "is_maximized",
        [](WebWindow& w, CommandArgs&) { return CommandResult::success(w.isMaximized()); });
    add(context, "is_minimized",
        [](WebWindow& w, CommandArgs&) { return CommandResult::success(w.isMinimized()); });
    add(context, "is_visible",
        [](WebWindow& w, CommandArgs&) { return CommandResult::success(w.isVisible()); });
    add(context, "is_focused",
        [](WebWindow& w, CommandArgs&) { return CommandResult::success(w.isActiveWindow()); });
    // Reports the flag requested from Qt, not the stacking order the desktop currently shows.
    add(context, "is_always_on_top", [](WebWindow& w, CommandArgs&) {
        return CommandResult::success(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    });
    add(context, "title", [](WebWindow& w, CommandArgs&) { return CommandResult::success(w.windowTitle()); });
    add(context, "scale_factor",
        [](WebWindow& w, CommandArgs&) { return CommandResult::success(w.devicePixelRatioF()); });
    add(context, "inner_size", [](WebWindow& w, CommandArgs&) {
        return CommandResult::success(sizeJson(w.size(), w.devicePixelRatioF()));
    });
    // Includes the title bar and borders, which inner_size leaves out.
    add(context, "outer_size", [](WebWindow& w, CommandArgs&) {
        return CommandResult::success(sizeJson(w.frameGeometry().size(), w.devicePixelRatioF()));
    });
    add(context, "inner_position", [](WebWindow& w, CommandArgs&) {
        return CommandResult::success(pointJson(w.geometry().topLeft(), w.devicePixelRatioF()));
    });
    // This is the corner that set_position moves, but scaled: at ratio 1.5 a position read as 300
    // is set again with 200.
    add(context, "outer_position", [](WebWindow& w, CommandArgs&) {
        return CommandResult::success(pointJson(w.frameGeometry().topLeft(), w.devicePixelRatioF()));
    });

    add(context, "set_title", [done](WebWindow& w, CommandArgs& args) {
        w.setWindowTitle(args.string("value"));
        return done();
    });
    add(context, "set_always_on_top", [done](WebWindow& w, CommandArgs& args) {
        const bool on = args.boolean("value");
        if (args.ok()) {
            // The opposite hint is cleared first, so neither this command nor set_always_on_bottom
            // leaves a window with both hints.
            setFlag(w, Qt::WindowStaysOnBottomHint, false);
            setFlag(w, Qt::WindowStaysOnTopHint, on);
        }
        return done();
    });
    add(context, "set_always_on_bottom", [done](WebWindow& w, CommandArgs& args) {
        const bool on = args.boolean("value");
        if (args.ok()) {
            setFlag(w, Qt::WindowStaysOnTopHint, false);
            setFlag(w, Qt::WindowStaysOnBottomHint, on);
        }
        return done();
    });
    add(context, "set_skip_taskbar", [done](WebWindow& w, CommandArgs& args) {
        const bool on = args.boolean("value");
        if (args.ok())
            setFlag(w, Qt::Tool, on);
        return done();
    });
    add(context, "set_shadow", [done](WebWindow& w, CommandArgs& args) {
        const bool on = args.boolean("value");
        // Qt's hint switches the shadow off, hence the inversion; set_decorations inverts the
        // frameless hint for the same reason.
        if (args.ok())
            setFlag(w, Qt::NoDropShadowWindowHint, !on);
        return done();
    });
    add(context, "set_decorations", [done](WebWindow& w, CommandArgs& args) {
        const bool on = args.boolean("value");
        if (args.ok())
            setFlag(w, Qt::FramelessWindowHint, !on);
        return done();
    });
    add(context, "set_resizable", [done](WebWindow& w, CommandArgs& args) {
        const bool on = args.boolean("value");
        if (args.ok()) {
            if (on) {
                // Widening both limits undoes setFixedSize, which had made them equal.
                w.setMinimumSize(0, 0);
                w.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            } else {
                // Pins the minimum and maximum to the current size; set_size recognises a fixed
                // window by these equal limits.
                w.setFixedSize(w.size());
            }
        }
        return done();
    });
    // Opaque windows take the colour at once; every window built later starts in it.
    add(context, "set_background_color", [done, &factory](WebWindow& w, CommandArgs& args) {
        const auto colour = WindowBackground::parse(args.string("value"));
        // The success returned here does not reach the caller, because add sees the recorded error
        // and answers with that. Neither the stored colour nor the window has changed by then.
        if (!colour) {
            args.fail("value", "a colour written #rgb or #rrggbb");
            return done();
        }
        factory.background().remember(*colour);
        w.setBackgroundColour(*colour);
        return done();
    });
    add(context, "set_position", [done](WebWindow& w, CommandArgs& args) {
        if (const auto point = pair(args, "x", "y"))
            w.move(point->toPoint());
        return done();
    });
    add(context, "set_size", [done](WebWindow& w, CommandArgs& args) {
        if (const auto size = pair(args, "width", "height")) {
            const QSize target(qRound(size->x()), qRound(size->y()));
            // Equal limits mean a fixed size, and resize() would be held to it. Fixing the new
            // size moves both limits along, so the window takes the size and stays fixed.
            if (w.minimumSize() == w.maximumSize())
                w.setFixedSize(target);
            else
                w.resize(target);
        }
        return done();
    });
    add(context, "set_min_size", [done](WebWindow& w, CommandArgs& args) {
        // An absent, null or empty value removes the minimum. A value of the wrong type also reads
        // as empty, so ok() is needed to tell them apart; it then falls through to pair, which
        // returns nothing and leaves the recorded error in place.
        if (args.optionalObject("value").isEmpty() && args.ok())
            w.setMinimumSize(0, 0);
        else if (const auto size = pair(args, "width", "height"))
            w.setMinimumSize(qRound(size->x()), qRound(size->y()));
        return done();
    });
}
