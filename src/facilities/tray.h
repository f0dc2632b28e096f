#pragma once

class CommandRouter;
class QSystemTrayIcon;

inline constexpr auto kTrayIconId = "tray_icon";

// The tray facility: find the icon by id, change its image, tooltip, title and visibility.
void registerTrayFacility(CommandRouter& router, QSystemTrayIcon& icon);
