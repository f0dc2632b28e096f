#pragma once

class HostContext;

// `event|emit` and `event|emit_to`: the same delivery as the bridge's emit and emitTo, as commands.
void registerEventFacility(HostContext& context);
