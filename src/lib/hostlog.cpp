/*
 * Writes each line as UTF-8 with a newline added, to the stream the function names.
 */
#include "lib/hostlog.h"

#include <cstdio>

namespace HostLog {
void out(const QString& line) {
    std::fputs((line + '\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void err(const QString& line) {
    std::fputs((line + '\n').toUtf8().constData(), stderr);
    std::fflush(stderr);
}
} // namespace HostLog
