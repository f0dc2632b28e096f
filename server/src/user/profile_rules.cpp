#include "user/profile_rules.h"

#include "http/api_error.h"
#include "model/gender.h"
#include "util/time_text.h"

#include <fmt/format.h>

#include <chrono>
#include <regex>

namespace lumivale::server::profile_rules {

namespace {

[[noreturn]] void refuse(std::string_view field, std::string_view problem) {
    throw paramError(fmt::format("参数 {}：{}", field, problem));
}

// Characters as people count them (the body is valid UTF-8 once parsed).
std::size_t characters(std::string_view text) {
    std::size_t count = 0;
    for (const unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

// Code points that change how the text around them is shown, or show as nothing, so one user could
// pass as another: C0/C1 controls, bidirectional overrides and isolates, zero-width and filler
// characters. Joiners (U+200C, U+200D) stay: scripts and emoji need them.
bool isDeceptive(char32_t c, bool allowNewline) {
    if (c == '\n')
        return !allowNewline;
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || c == 0x061C || c == 0x115F || c == 0x1160 ||
           c == 0x180E || c == 0x200B || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || c == 0xFEFF || c == 0xFFA0 ||
           (c >= 0xFFF9 && c <= 0xFFFB);
}

// The body is valid UTF-8 once parsed, so lead bytes tell each sequence's length.
bool hasControl(std::string_view text, bool allowNewline) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (isDeceptive(c, allowNewline))
            return true;
        i += length;
    }
    return false;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

std::string nickname(std::string_view value) {
    const auto text = trimmed(value);
    if (text.empty())
        refuse("nickname", "内容不能为空");
    if (characters(text) > kMaxNickname)
        refuse("nickname", fmt::format("不能超过{}个字符", kMaxNickname));
    if (hasControl(text, false))
        refuse("nickname", "含有不可见字符");
    return std::string(text);
}

std::string slogan(std::string_view value) {
    if (characters(value) > kMaxSlogan)
        refuse("slogan", fmt::format("不能超过{}个字符", kMaxSlogan));
    if (hasControl(value, true))
        refuse("slogan", "含有不可见字符");
    return std::string(value);
}

std::string gender(std::string_view value) {
    if (!isMemberValue(kGenders, value))
        refuse("gender", "应为“男”“女”或“保密”");
    return std::string(value);
}

std::string birthday(std::string_view value, std::int64_t todayMillis) {
    static const std::regex pattern(R"(^(\d{4})-(\d{2})-(\d{2})$)");
    std::match_results<std::string_view::const_iterator> parts;
    if (!std::regex_match(value.begin(), value.end(), parts, pattern))
        refuse("birthday", "应为 YYYY-MM-DD 格式的日期");
    const std::chrono::year_month_day date{std::chrono::year(std::stoi(parts[1].str())),
                                           std::chrono::month(std::stoul(parts[2].str())),
                                           std::chrono::day(std::stoul(parts[3].str()))};
    if (!date.ok())
        refuse("birthday", "不是有效的日期");
    if (date.year() < std::chrono::year(1900) || std::string(value) > timeText(todayMillis).substr(0, 10))
        refuse("birthday", "不能早于1900年或晚于今天");
    return std::string(value);
}

} // namespace lumivale::server::profile_rules
