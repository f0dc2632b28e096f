#pragma once

class CommandRouter;
class WindowRegistry;

// Dialogs over the calling window, answered when they close without blocking the event loop:
// `dialog|open` {multiple, directory, filters: [{name, extensions}], defaultPath, title} answers a path
// (a list with `multiple`) or null when cancelled; `dialog|save` a path or null; `dialog|message`,
// `dialog|ask` and `dialog|confirm` {message, title, kind, okLabel, cancelLabel} answer whether the
// user accepted.
void registerDialogFacility(CommandRouter& router, WindowRegistry& windows);
