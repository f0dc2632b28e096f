#pragma once

#include <QByteArray>
#include <QString>

// Puts `package`, a new executable, in place of `executable`: written beside it, made executable,
// then renamed over it, so the path holds either the old program or the whole new one. Answers the
// empty string, or why nothing was replaced.
QString replaceExecutable(const QString& executable, const QByteArray& package);
