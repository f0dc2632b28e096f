#pragma once

#include "lib/windowbackground.h"
#include "lib/windowrecipe.h"

class HostContext;
class QWebEngineProfile;
class WebWindow;

// Builds windows from recipes: page, bridge, injected host object, size, placement and behaviour.
// Transparent recipes give translucent windows only where the desktop composites them; elsewhere the
// window is opaque, in the remembered page background.
class WindowFactory {
public:
    WindowFactory(HostContext& context, QWebEngineProfile* profile);

    // The new, registered window; nullptr with `error` set when the label is taken.
    WebWindow* build(const WindowRecipe& recipe, QString* error);
    WindowBackground& background() { return m_background; }

private:
    void attachPage(WebWindow* window, bool opaque);
    static void place(WebWindow* window, const WindowRecipe& recipe);
    static void attachBehaviour(WebWindow* window, const WindowRecipe& recipe);

    HostContext& m_context;
    QWebEngineProfile* m_profile;
    WindowBackground m_background;
};
