#pragma once

class HostContext;

// Registers the platform facilities' commands, in the host's fixed start order.
void registerFacilities(HostContext& context);
