#pragma once

namespace lumivale::server {

// Kind of an account, stored in `users.user_type`.
enum class UserType : int {
    CUSTOMER = 0,
    ADMIN = 1,
    SERVICE = 2,
    ROBOT = 3,
};

} // namespace lumivale::server
