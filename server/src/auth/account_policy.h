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
    int maxSignInFailures = 5;
    std::chrono::seconds failureWindow{15 * 60};
    std::chrono::seconds sessionLifetime{30 * 24 * 60 * 60};
    Clock clock = nowMillis;
};

} // namespace lumivale::server
