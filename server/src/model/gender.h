#pragma once

#include <string_view>

namespace lumivale::server {

// The client stores and shows the text itself.
namespace Gender {
inline constexpr std::string_view BOY = "男";
inline constexpr std::string_view GIRL = "女";
inline constexpr std::string_view DEFAULT = "保密";
} // namespace Gender

} // namespace lumivale::server
