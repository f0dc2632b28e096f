#pragma once

#include "oss/object_store.h"
#include "storage/database.h"

#include <string>
#include <string_view>

namespace lumivale::server {

// The demo world used by `make run` and the tests: three friends with a long private history of every
// kind, a group of all three, an AI robot with its room, and the objects the messages refer to. Created once;
// later starts leave it (and any change to it) alone.
class DemoSeed {
public:
    static constexpr std::string_view kName = "demo";
    // The documented password of the demo accounts, used unless the deployment sets its own.
    static constexpr std::string_view kDefaultPassword = "lumivale123";

    explicit DemoSeed(std::string password)
        : m_password(std::move(password)) {}

    // Answers whether the world was created by this call.
    bool apply(Database& database, ObjectStore& objects) const;

private:
    std::string m_password;
};

} // namespace lumivale::server
