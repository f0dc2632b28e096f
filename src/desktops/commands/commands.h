#pragma once

class HostContext;
class WindowFactory;

// The host's own seven commands, callable only from the application's pages.
void registerNativeCommands(HostContext& context, WindowFactory& factory);
