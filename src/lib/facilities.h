#pragma once

class HostContext;
class SingleInstance;
class WindowFactory;

// Registers the platform facilities' commands, in the host's fixed start order.
void registerFacilities(HostContext& context, WindowFactory& factory, SingleInstance& instance);
