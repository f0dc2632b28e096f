#pragma once

#include <QString>

// Where the updater looks for releases and the minisign key their packages must be signed with.
struct UpdaterConfig {
    QString endpoint;
    QString publicKey;

    // The values this build was made with. Builds made for tests (LUMIVALE_TEST_HOOKS) let the
    // environment's LUMIVALE_UPDATER_ENDPOINT and LUMIVALE_UPDATER_PUBKEY take their place.
    static UpdaterConfig fromBuild();
};
