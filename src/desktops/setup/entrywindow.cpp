/*
 * Finds the window the user should see, trying the existing ones in order of preference before
 * building a new one.
 */
#include "desktops/setup/entrywindow.h"

#include "desktops/setup/windowrecipes.h"
#include "lib/hostcontext.h"
#include "lib/hostlog.h"
#include "lib/webwindow.h"
#include "lib/windowfactory.h"

namespace EntryWindow {

WebWindow* createLoginWindow(WindowFactory& factory, QString* error) {
    // `login` has a fixed recipe, so the optional can be dereferenced without a check.
    const auto recipe = WindowRecipes::fixed(QStringLiteral("login"), false);
    return factory.build(*recipe, error);
}

void reveal(HostContext& context, WindowFactory& factory) {
    for (const auto* label : {"main", "login"}) {
        if (WebWindow* window = context.windows().find(QLatin1String(label))) {
            window->reveal();
            return;
        }
    }
    QString error;
    // The failure ends here in the log; callers of reveal get no result.
    if (!createLoginWindow(factory, &error))
        HostLog::err(QStringLiteral("创建窗口时出错: ") + error);
}

} // namespace EntryWindow
