#pragma once

#include <string_view>

namespace lumivale::server {

// One step of the schema. Versions count up from 1 without gaps; a released step is never edited.
struct Migration {
    int version;
    std::string_view name;
    std::string_view sql;
};

} // namespace lumivale::server
