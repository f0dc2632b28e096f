#pragma once

class CommandRouter;
class QObject;

// `exist_file`, `mkdir_file`, `remove_file` and `scan_dir_stats`; replies are delivered on `context`'s
// thread.
void registerFileCommands(CommandRouter& router, QObject* context);
