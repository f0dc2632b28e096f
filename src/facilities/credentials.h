#pragma once

class CommandRouter;
class QObject;

// The user's credential store (Secret Service on Linux, Credential Manager on Windows), entries of
// the service "com.lumivale.chat" by name: `credentials|get` {name} answers the secret or null,
// `credentials|set` {name, secret}, `credentials|delete` {name} (a missing entry is no error).
// Only the application's own pages may call them: secrets never go to remote pages.
void registerCredentialsFacility(CommandRouter& router, QObject* context);
