/*
 * Checks the values that account requests carry and brings channels and addresses into one fixed
 * form. A check that fails goes through `refuse`, which throws a parameter error naming the field,
 * so a function that returns has accepted its value. The address checks also return a normalised
 * string, and callers should look up and store that one, not the raw input. Nothing is kept
 * between calls but the patterns, each built once on first use.
 */
#include "auth/account_rules.h"

#include "http/api_error.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <regex>

namespace lumivale::server::account_rules {

namespace {

constexpr std::size_t kMaxEmailLength = 254;
constexpr std::size_t kMaxSignInField = 254;
constexpr std::size_t kMaxSignInPassword = 128;

[[noreturn]] void refuse(std::string_view field, std::string_view problem) {
    throw paramError(fmt::format("参数 {}：{}", field, problem));
}

bool matches(std::string_view value, const std::regex& pattern) {
    return std::regex_match(value.begin(), value.end(), pattern);
}

std::string lower(std::string_view value) {
    std::string text(value);
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char outside ASCII can be.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

CodeChannel channel(const std::optional<std::string>& type) {
    // A missing `type` equals no entry's text, so it ends in the same refusal as an unknown one.
    // The comparison is textual: "01" does not pass for 1.
    for (const auto& [name, value] : kCodeChannels)
        if (type == std::to_string(value))
            return static_cast<CodeChannel>(value);
    refuse("type", "应为 0（手机号）或 1（邮箱）");
}

std::string_view addressName(CodeChannel channel) {
    return channel == CodeChannel::EMAIL ? "邮箱" : "手机号";
}

std::string address(std::string_view field, std::string_view value, CodeChannel channel) {
    return channel == CodeChannel::EMAIL ? email(field, value) : phone(field, value);
}

std::string email(std::string_view field, std::string_view value) {
    // The local part as mail systems accept it, then dot-separated host labels and a final one of
    // at least two letters.
    static const std::regex pattern(R"(^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*)"
                                    R"(@([A-Za-z0-9-]+\.)+[A-Za-z]{2,}$)");
    if (value.empty())
        refuse(field, "邮箱不能为空");
    // The size is tested first, so an overlong value never reaches the regex.
    if (value.size() > kMaxEmailLength || !matches(value, pattern))
        refuse(field, "邮箱格式不正确");
    return lower(value);
}

std::string phone(std::string_view field, std::string_view value) {
    static const std::regex pattern(R"(^(?:(?:\+|00)86)?1[3-9]\d{9}$)");
    if (value.empty())
        refuse(field, "手机号不能为空");
    if (!matches(value, pattern))
        refuse(field, "手机号格式不正确");
    // The last 11 characters are the number itself: with +86 the value has 14 characters and the
    // cut starts at 3, with 0086 it has 15 and the cut starts at 4.
    return std::string(value.substr(value.size() - 11));
}

void username(std::string_view field, std::string_view value) {
    static const std::regex pattern(R"(^[A-Za-z]\w*$)");
    if (value.empty())
        refuse(field, "用户名不能为空");
    // The pattern sets no length, so this test alone enforces 6 to 30.
    if (value.size() < 6 || value.size() > 30)
        refuse(field, "长度在6-30个字符");
    if (!matches(value, pattern))
        refuse(field, "英文开头、字母数字下划线组成");
}

void password(std::string_view field, std::string_view value) {
    static const std::regex pattern(R"(^\w{6,20}$)");
    if (value.empty())
        refuse(field, "密码不能为空");
    if (value.size() < 6 || value.size() > 20)
        refuse(field, "密码长度为6-20字符");
    if (!matches(value, pattern))
        refuse(field, "密码字母数字下划线组成");
}

void code(std::string_view field, std::string_view value) {
    static const std::regex pattern(R"(^\d{6}$)");
    if (!matches(value, pattern))
        refuse(field, "验证码6位组成");
}

void signInAccount(std::string_view field, std::string_view value) {
    if (value.empty())
        refuse(field, "不能为空");
    if (value.size() > kMaxSignInField)
        refuse(field, "过长");
}

void signInPassword(std::string_view field, std::string_view value) {
    if (value.empty())
        refuse(field, "密码不能为空");
    // Hashing cost grows with the input; nobody's password is this long.
    if (value.size() > kMaxSignInPassword)
        refuse(field, "过长");
}

} // namespace lumivale::server::account_rules
