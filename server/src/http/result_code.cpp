/*
 * Finds a code's default text by scanning resultMessageMap from the start; a code without an entry
 * gives an empty view.
 */
#include "http/result_code.h"

#include <algorithm>

namespace lumivale::server {

std::string_view resultMessage(ResultCode code) {
    const auto* entry = std::find_if(resultMessageMap.begin(), resultMessageMap.end(),
                                     [code](const auto& e) { return e.first == code; });
    return entry == resultMessageMap.end() ? std::string_view{} : entry->second;
}

} // namespace lumivale::server
