#pragma once

class CommandRouter;

// Operating-system information: `os|platform`, `os|os_type`, `os|version`, `os|arch`, `os|family`,
// `os|locale`, `os|hostname`, `os|exe_extension`.
void registerOsFacility(CommandRouter& router);
