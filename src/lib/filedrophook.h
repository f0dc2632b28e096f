#pragma once

class HostContext;

// Test builds only: `test|drag_files` lets a suite drag local files over the calling window the way
// the window system does (enter and move, leave, or drop), so everything from the window's drag
// events onwards runs for real where no file manager can start a drag.
void registerFileDropHook(HostContext& context);
