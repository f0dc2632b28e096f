#pragma once

#include <QString>

// Sign-in callback addresses of the program's URL scheme.
namespace OAuthCallback {
inline constexpr auto kPrefix = "lumivale://oauth/callback";

// True for addresses that begin with the callback prefix once normalised by URL parsing.
bool isCallback(const QString& address);
// The `oauth-callback` event payload as JSON text, keys in their fixed order, absent fields null.
QString payloadText(const QString& address);
} // namespace OAuthCallback
