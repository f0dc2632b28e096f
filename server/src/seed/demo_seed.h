#pragma once

#include "storage/database.h"

#include <string>
#include <string_view>

namespace lumivale::server {

// The demo world used by `make run` and the tests: three friends, a group of all three with some
// history, and an AI robot. Created once; later starts leave it (and any change to it) alone.
class DemoSeed {
public:
    static constexpr std::string_view kName = "demo";
    // The documented password of the demo accounts, used unless the deployment sets its own.
    static constexpr std::string_view kDefaultPassword = "lumivale123";

    explicit DemoSeed(std::string password)
        : m_password(std::move(password)) {}

    // Answers whether the world was created by this call.
    bool apply(Database& database) const;

private:
    std::string m_password;
};

} // namespace lumivale::server
