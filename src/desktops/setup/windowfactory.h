#pragma once

#include "desktops/setup/windowrecipes.h"

class HostContext;
class QWebEngineProfile;
class WebWindow;

// Builds windows from recipes: page, bridge, injected host object, size, placement and behaviour.
class WindowFactory {
public:
    WindowFactory(HostContext& context, QWebEngineProfile* profile);

    // The new, registered window; nullptr with `error` set when the label is taken.
    WebWindow* build(const WindowRecipe& recipe, QString* error);

private:
    void attachPage(WebWindow* window);
    static void place(WebWindow* window, const WindowRecipe& recipe);
    static void attachBehaviour(WebWindow* window, const WindowRecipe& recipe);

    HostContext& m_context;
    QWebEngineProfile* m_profile;
};
