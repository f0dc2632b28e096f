#pragma once

class HostContext;
class WindowFactory;

// Registers the platform facilities' commands, in the host's fixed start order.
void registerFacilities(HostContext& context, WindowFactory& factory);
