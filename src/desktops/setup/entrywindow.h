#pragma once

#include <QString>

class HostContext;
class WebWindow;
class WindowFactory;

// Bringing the user to the window that fits the session state.
namespace EntryWindow {
// Builds `login` by its recipe, without shadow; nullptr with `error` set when it cannot.
WebWindow* createLoginWindow(WindowFactory& factory, QString* error);
// `main` if it exists, else `login`, else a new `login`; failures are reported and the next step runs.
void reveal(HostContext& context, WindowFactory& factory);
} // namespace EntryWindow
