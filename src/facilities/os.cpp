/*
 * Answers questions about the operating system, each command taking no arguments and returning one
 * value. Some answers are fixed when the program is built, by the platform macros; the rest are
 * asked of Qt at the time of the call.
 */
#include "facilities/os.h"

#include "lib/commandrouter.h"

#include <QLocale>
#include <QSysInfo>

namespace {
// The names the client compares against: "windows", "macos", "linux", "ios", "android".
QString platformName() {
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_IOS)
    return QStringLiteral("ios");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_ANDROID)
    return QStringLiteral("android");
#else
    // Also the answer for any other system not tested above, such as a BSD.
    return QStringLiteral("linux");
#endif
}

// Stores the function and not its result, so a host name changed while the program runs shows in
// the next answer.
void addValue(CommandRouter& router, const QString& name, std::function<QJsonValue()> value) {
    router.addSync(name, CommandAccess::Facility, [value = std::move(value)](const CommandCall&) {
        return CommandResult::success(value());
    });
}
} // namespace

void registerOsFacility(CommandRouter& router) {
    addValue(router, "os|platform", platformName);
    addValue(router, "os|os_type", platformName);
    addValue(router, "os|version", [] { return QSysInfo::productVersion(); });
    addValue(router, "os|arch", [] { return QSysInfo::currentCpuArchitecture(); });
#if defined(Q_OS_WIN)
    addValue(router, "os|family", [] { return QStringLiteral("windows"); });
    addValue(router, "os|exe_extension", [] { return QStringLiteral("exe"); });
#else
    addValue(router, "os|family", [] { return QStringLiteral("unix"); });
    addValue(router, "os|exe_extension", [] { return QString(); });
#endif
    // Gives a tag with hyphens, where QLocale::name() would use underscores.
    addValue(router, "os|locale", [] { return QLocale::system().bcp47Name(); });
    addValue(router, "os|hostname", [] { return QSysInfo::machineHostName(); });
}
