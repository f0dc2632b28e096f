#pragma once

class HostContext;
class WindowFactory;

// The window facility: `window|<command>` on the window named by the `label` argument; sizes and
// positions read back in physical pixels, set in logical pixels. `window|create` announces
// "window://created" or "window://error" to every window.
void registerWindowFacility(HostContext& context, WindowFactory& factory);
