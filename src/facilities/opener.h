#pragma once

class CommandRouter;

// The opener: `opener|open_url` (any address with a scheme, in the system browser or the scheme's
// handler), `opener|open_path` (a file or folder with its default application) and
// `opener|reveal_item_in_dir`. Nothing here runs a program: local programs, program paths passed as
// addresses and `with` (a named program to open with) are refused.
void registerOpenerFacility(CommandRouter& router);

// The shell: `shell|open` opens web, mail and telephone addresses only.
void registerShellFacility(CommandRouter& router);
