/*
 * Declares the function that adds the window commands to the context's router.
 */
#pragma once

class HostContext;
class WindowFactory;

// `create_window` and `animate_window_resize`.
void registerWindowCommands(HostContext& context, WindowFactory& factory);
