/*
 * Finds out whether window transparency will show, by asking the X server for a running
 * compositing manager. The answer is taken afresh on each call, since nothing is cached here.
 */
#include "lib/compositor.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#ifdef LUMIVALE_HAVE_XCB
#include <QByteArray>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {
template <typename Reply> using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

// The screen Qt connected to: the one DISPLAY names.
int defaultScreen() {
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    // A null name makes xcb read DISPLAY. Zero means it did not parse, and screen 0 is assumed; on
    // success xcb has allocated the host text, which is freed here.
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        return 0;
    std::free(host);
    return screen;
}

// A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
bool compositingManagerRuns(xcb_connection_t* connection) {
    // With DISPLAY=":0.1" the screen is 1 and the name becomes _NET_WM_CM_S1.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(defaultScreen());
    // The `true` asks for an existing atom only: if no client ever named it, the reply is
    // XCB_ATOM_NONE.
    const XcbReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, true, name.size(), name.constData()),
                              nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}
} // namespace
#endif

namespace Compositor {

bool translucencyWorks() {
#ifdef LUMIVALE_HAVE_XCB
    // Null when Qt runs on another platform plugin, such as Wayland, even in a build with XCB.
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        return compositingManagerRuns(x11->connection());
#endif
    return true;
}

} // namespace Compositor
