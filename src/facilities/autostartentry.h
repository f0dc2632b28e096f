#pragma once

#include <QString>
#include <QStringList>

// What the system is told to run when the user signs in: the program and its launcher arguments,
// which the program itself ignores.
namespace AutostartEntry {
inline const QStringList kLauncherArguments = {QStringLiteral("--flag1"), QStringLiteral("--flag2")};

// The value of a desktop entry's Exec key for `command` (program first): the program always quoted,
// arguments quoted where they hold reserved characters, field-code percent signs doubled and
// backslashes escaped once more for the entry's string value.
QString execValue(const QStringList& command);
// An XDG autostart entry that runs `command`.
QString desktopEntry(const QString& name, const QStringList& command);
// A Windows command line: the program quoted, arguments quoted where they hold spaces.
QString windowsCommandLine(const QStringList& command);
} // namespace AutostartEntry
