/*
 * Supplies the updater's endpoint and public key from build-time macros; under LUMIVALE_TEST_HOOKS
 * a non-empty environment variable replaces the built value, while an unset or empty one leaves it
 * in force.
 */
#include "facilities/updaterconfig.h"

namespace {
#ifdef LUMIVALE_TEST_HOOKS
QString overridden(const char* variable, const QString& built) {
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? built : value;
}
#else
// A release build trusts only what it was built with.
QString overridden(const char*, const QString& built) {
    return built;
}
#endif
} // namespace

UpdaterConfig UpdaterConfig::fromBuild() {
    return {overridden("LUMIVALE_UPDATER_ENDPOINT", QStringLiteral(LUMIVALE_API_BASE_URL "res/app/latest")),
            overridden("LUMIVALE_UPDATER_PUBKEY", QStringLiteral(LUMIVALE_UPDATER_PUBKEY))};
}
