#pragma once

#include <QString>

class CommandRouter;

// Start with the system: `autostart|is_enabled`, `enable` and `disable`. Linux: an XDG autostart
// entry; Windows: the user's Run key. The program is started with the launcher arguments.
void registerAutostartFacility(CommandRouter& router);

// Where the Linux autostart entry lives: $XDG_CONFIG_HOME/autostart/<product>.desktop.
QString autostartEntryPath();
