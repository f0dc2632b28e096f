#pragma once

#include <QString>

class CommandRouter;

// The path facility: `path|resolve_directory` for the well-known directories (application data
// keyed by the application identifier, Resource beside the executable), and `path|join`,
// `normalize`, `basename`, `dirname`, `extname`, `resolve`, `is_absolute` on path texts.
void registerPathFacility(CommandRouter& router);

// The directory a name such as "AppData" or "Resource" stands for; empty for an unknown name.
QString resolveDirectory(const QString& name);
