#pragma once

class HostContext;

// `websocket|connect` and `websocket|send`: native WebSocket connections whose frames reach the
// calling window as events on "websocket://<id>". A connection ends with exactly one
// {type:"Close", data:{code, reason}} or {type:"Error", data:"WebSocket protocol error: …"};
// connections close when their window goes.
void registerWebSocketFacility(HostContext& context);
