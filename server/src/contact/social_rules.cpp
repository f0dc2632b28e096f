/*
 * Turns request input into checked values and puts found pages into the shape of an answer. Ids
 * from a body pass through asId and positiveId, and page numbers and sizes pass through number,
 * which also enforces their range. Text has to parse to its last character, and a bad value leaves
 * as a paramError, so callers use the results without checking them again. No state is kept
 * between calls. The two cursor functions belong together: idCursor reads back the text that
 * cursorAnswer wrote.
 */
#include "contact/social_rules.h"

#include "chat/message_rules.h"
#include "http/api_error.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace lumivale::server::social_rules {

namespace {

std::optional<std::int64_t> asId(const nlohmann::json& value) {
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (!value.is_string())
        return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    std::int64_t id = 0;
    // from_chars stops at the first character that does not fit, so "12x" gives 12 with `end`
    // short of the text, and the comparison below refuses it. It skips no white space, so " 12"
    // fails, and a number beyond 64 bits comes back as an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return id;
}

std::int64_t positiveId(const nlohmann::json& value, std::string_view field) {
    const auto parsed = asId(value);
    // Malformed and out-of-range ids share one error: "7a", 7.0, 0 and -5 end here alike.
    if (!parsed || *parsed <= 0)
        throw paramError(fmt::format("参数 {}：应为正整数 ID", field));
    return *parsed;
}

int number(std::string_view field, const std::string& text, int min, int max) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min ||
        value > max)
        throw paramError(fmt::format("参数 {}：应为 {} 到 {} 的整数", field, min, max));
    return value;
}

int queryNumber(const Request& request, std::string_view field, int fallback, int min, int max) {
    const auto value = request.query(field);
    // An empty value counts as absent: `page=` gives the fallback, while `page=0` goes to number
    // and is refused.
    return !value || value->empty() ? fallback : number(field, *value, min, max);
}

} // namespace

std::int64_t id(const JsonObject& body, std::string_view field) {
    const auto& object = body.value();
    const auto it = object.find(field);
    if (it == object.end() || it->is_null())
        throw paramError(fmt::format("缺少参数 {}", field));
    return positiveId(*it, field);
}

std::vector<std::int64_t> ids(const JsonObject& body, std::string_view field) {
    const auto& object = body.value();
    const auto it = object.find(field);
    // The limit applies to the list as sent, before repeats are dropped, so 101 copies of one id
    // are refused.
    if (it == object.end() || !it->is_array() || it->empty() || it->size() > kMaxIds)
        throw paramError(fmt::format("参数 {}：应为 1 到 {} 个用户 ID 的列表", field, kMaxIds));
    std::vector<std::int64_t> found;
    for (const auto& value : *it) {
        const auto parsed = positiveId(value, field);
        // Compares parsed ids, so 7 and "7" are the same: [7, "7", 9] gives 7, 9. The scan is
        // linear, which the limit on the list keeps short.
        if (std::find(found.begin(), found.end(), parsed) == found.end())
            found.push_back(parsed);
    }
    return found;
}

std::string trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    // Both positions are inclusive, hence the + 1: for " ab " they are 1 and 2, a length of 2.
    return std::string(text.substr(first, text.find_last_not_of(kSpace) - first + 1));
}

std::string keyWord(const JsonObject& body) {
    auto word = trimmed(body.optional<std::string>("keyWord").value_or(""));
    // Counted after trimming, so surrounding white space does not use up the limit.
    if (message_rules::characters(word) > kMaxKeyWord)
        throw paramError(fmt::format("参数 keyWord：最多 {} 个字符", kMaxKeyWord));
    return word;
}

PageNumber pathPage(const Request& request) {
    return {number("page", request.pathParam("page"), 1, 1'000'000),
            number("size", request.pathParam("size"), 1, kMaxPageSize)};
}

PageNumber queryPage(const Request& request, int defaultSize) {
    return {queryNumber(request, "page", 1, 1, 1'000'000),
            queryNumber(request, "size", defaultSize, 1, kMaxPageSize)};
}

int cursorSize(const Request& request, int defaultSize) {
    return queryNumber(request, "pageSize", defaultSize, 1, kMaxPageSize);
}

std::optional<std::int64_t> idCursor(const Request& request) {
    const auto value = request.query("cursor");
    if (!value || value->empty())
        return std::nullopt;
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), id);
    if (error != std::errc() || end != value->data() + value->size() || id <= 0)
        throw paramError("参数 cursor：不是本服务给出的游标");
    return id;
}

nlohmann::json cursorAnswer(IdPage page) {
    // The cursor is sent as text, or as null on the last page; `next` decides both `cursor` and
    // `isLast`, so they cannot disagree.
    return {{"list", std::move(page.list)},
            {"cursor", page.next ? nlohmann::json(std::to_string(*page.next)) : nlohmann::json()},
            {"isLast", !page.next}};
}

nlohmann::json numberAnswer(CountedPage page, PageNumber asked) {
    // Rounds up: 21 rows at size 10 give 30 / 10 = 3 pages. No rows give 9 / 10 = 0 pages, and
    // page 1 is then already the last. The size must not be 0, which pathPage and queryPage
    // ensure.
    const auto pages = (page.total + asked.size - 1) / asked.size;
    return {{"records", std::move(page.records)},
            {"total", page.total},
            {"pages", pages},
            {"size", asked.size},
            {"current", asked.page},
            {"isLast", asked.page >= pages}};
}

} // namespace lumivale::server::social_rules
