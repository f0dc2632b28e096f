#pragma once

class CommandRouter;

// The application's identity: `app|version`, `app|name`, `app|identifier`.
void registerAppFacility(CommandRouter& router);
