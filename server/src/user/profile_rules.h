#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumivale::server::profile_rules {

inline constexpr std::size_t kMaxNickname = 30;
inline constexpr std::size_t kMaxSlogan = 100;

// Each throws a PARAM_ERR ApiError naming the field; the answered text is what gets stored.
std::string nickname(std::string_view value);
std::string slogan(std::string_view value);
std::string gender(std::string_view value);
// A real calendar date, YYYY-MM-DD, not after `todayMillis`'s day and not before 1900.
std::string birthday(std::string_view value, std::int64_t todayMillis);

} // namespace lumivale::server::profile_rules
