#pragma once

#include <QString>
#include <QUrl>

// The host's static configuration: identity, endpoints and where windows load the client from.
namespace AppConfig {
inline constexpr auto kProductName = "Lumivale";
inline constexpr auto kChineseName = "岚讯";
inline constexpr auto kIdentifier = "com.lumivale.chat";
inline constexpr auto kVersion = LUMIVALE_VERSION;
inline constexpr auto kDescription = "一个社交网络";
inline constexpr auto kDeepLinkScheme = "lumivale";
inline constexpr auto kAppScheme = "app";
inline constexpr auto kAppOrigin = "app://localhost";

QString apiBaseUrl();
QString siteUrl();
QString serviceDomain();

// Base of every window's address: the embedded client, or the Vite dev server when LUMIVALE_DEV_URL is set.
QUrl clientBaseUrl();
QUrl clientUrl(const QString& route);
} // namespace AppConfig
