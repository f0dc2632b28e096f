#pragma once

class CommandRouter;
class Tray;

// The tray facility: find the icon by id, change its image, tooltip, title and visibility.
void registerTrayFacility(CommandRouter& router, Tray& tray);
