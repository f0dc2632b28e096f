#pragma once

class DeepLinkFacility;
class HostContext;
class SingleInstance;
class WindowFactory;

// Registers the platform facilities' commands, in the host's fixed start order (the single instance
// is already up; the tray's commands follow once the setup has built the tray).
void registerFacilities(HostContext& context, WindowFactory& factory, SingleInstance& instance,
                        DeepLinkFacility& deepLinks);
