#pragma once

#include "util/clock.h"

#include <chrono>

namespace lumivale::server {

// Lifetimes and limits of sign-in, codes and sessions; tests shorten them or move the clock.
struct AccountPolicy {
    std::chrono::seconds codeLifetime{5 * 60};
    std::chrono::seconds codeCooldown{60};
    // Wrong guesses after which a code is dropped, so six digits cannot be walked through.
    int maxCodeAttempts = 5;
    // Wrong passwords per (account, client address) pair, and from one address over all accounts.
    int maxSignInFailures = 5;
    int maxAddressSignInFailures = 20;
    std::chrono::seconds failureWindow{15 * 60};
    // Per client address: registrations and code requests, each `burst` at once and that many per period.
    int registrationBurst = 10;
    std::chrono::seconds registrationPeriod{60 * 60};
    int codeRequestBurst = 20;
    std::chrono::seconds codeRequestPeriod{60 * 60};
    std::chrono::seconds sessionLifetime{30 * 24 * 60 * 60};
    Clock clock = nowMillis;
};

} // namespace lumivale::server
