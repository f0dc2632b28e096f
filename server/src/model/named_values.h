#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace lumivale::server {

// Enumerations shared with the client are written once each, as a list macro that calls X(NAME, value)
// per member. The enum (or its text constants) and its table of names are both expanded from that
// list, so neither can have a member the other lacks; contract/enums.json is what both sides check.
template <class Value> using NamedValue = std::pair<std::string_view, Value>;

#define LUMIVALE_ENUMERATOR(name, value) name = value,
#define LUMIVALE_NAMED_NUMBER(name, value) ::lumivale::server::NamedValue<int>{#name, value},
#define LUMIVALE_TEXT_CONSTANT(name, value) inline constexpr std::string_view name = value;
#define LUMIVALE_NAMED_TEXT(name, value) ::lumivale::server::NamedValue<std::string_view>{#name, value},

// Whether a text enumeration has a member with this value.
template <std::size_t N>
constexpr bool isMemberValue(const std::array<NamedValue<std::string_view>, N>& table,
                             std::string_view value) {
    for (const auto& [name, text] : table)
        if (text == value)
            return true;
    return false;
}

} // namespace lumivale::server
