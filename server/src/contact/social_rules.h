#pragma once

#include "http/json_object.h"
#include "http/request.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumivale::server {

// A page of rows in id order; `next` is the last row's id when more follow.
struct IdPage {
    nlohmann::json list = nlohmann::json::array();
    std::optional<std::int64_t> next;

    // For a query that asked for one row more than `size`: keeps the row, or answers false when the
    // page is full (the extra row only says that more follow).
    bool take(int size, std::int64_t id, nlohmann::json row) {
        if (static_cast<int>(list.size()) == size) {
            next = m_lastId;
            return false;
        }
        m_lastId = id;
        list.push_back(std::move(row));
        return true;
    }

private:
    std::int64_t m_lastId = 0;
};

// One numbered page of rows and how many rows there are in all.
struct CountedPage {
    nlohmann::json records = nlohmann::json::array();
    std::int64_t total = 0;
};

// A numbered page as asked for; pages count from 1.
struct PageNumber {
    int page = 1;
    int size = 10;
    std::int64_t offset() const { return static_cast<std::int64_t>(page - 1) * size; }
};

// Input shapes shared by the friend and group routes. Each throws PARAM_ERR naming the field.
namespace social_rules {

inline constexpr int kMaxPageSize = 100;
inline constexpr std::size_t kMaxKeyWord = 30;
inline constexpr std::size_t kMaxIds = 100;

// A positive id, as a JSON integer or as its decimal text (records carry user ids as text).
std::int64_t id(const JsonObject& body, std::string_view field);
// One to kMaxIds ids, each once, in the order given.
std::vector<std::int64_t> ids(const JsonObject& body, std::string_view field);
// Without surrounding white space.
std::string trimmed(std::string_view text);
// Trimmed; at most kMaxKeyWord characters; empty when absent.
std::string keyWord(const JsonObject& body);

// `:page` and `:size` of the path.
PageNumber pathPage(const Request& request);
// `page` and `size` of the query.
PageNumber queryPage(const Request& request, int defaultSize);
// `pageSize` and `cursor` of the query; the cursor is an id this service handed out.
int cursorSize(const Request& request, int defaultSize);
std::optional<std::int64_t> idCursor(const Request& request);

// The answers' shapes: `list`, `cursor`, `isLast`; and `records`, `total`, `pages`, `size`, `current`,
// `isLast`.
nlohmann::json cursorAnswer(IdPage page);
nlohmann::json numberAnswer(CountedPage page, PageNumber asked);

} // namespace social_rules

} // namespace lumivale::server
