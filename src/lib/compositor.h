#pragma once

// Whether translucent windows show what lies behind them. On X11 that needs a running compositing
// manager; without one the transparent parts paint black. Wayland and Windows always composite.
namespace Compositor {
bool translucencyWorks();
} // namespace Compositor
