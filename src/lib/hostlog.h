#pragma once

#include <QString>

// The host's diagnostics: plain lines on standard output and standard error, flushed at once.
namespace HostLog {
void out(const QString& line);
void err(const QString& line);
} // namespace HostLog
