#pragma once

#include <QString>

// Registers the program as the handler of its URL scheme with the desktop: on Linux an XDG desktop
// entry with the scheme's MIME type, made the default handler; on Windows the per-user URL protocol keys.
namespace SchemeRegistration {
bool isRegistered(const QString& scheme);
bool registerScheme(const QString& scheme, const QString& executable, QString* error);
bool unregisterScheme(const QString& scheme, QString* error);
} // namespace SchemeRegistration
