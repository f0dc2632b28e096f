/*
 * Parses text into JSON with a cap on nesting, then hands out typed fields. parse and parseValue
 * share the kLimitDepth callback, which aborts by throwing TooDeep; parse turns that into an
 * ApiError, parseValue into nullopt. Field access goes through optional, which checks the stored
 * type with FieldType before converting, and required adds only the check for presence.
 */
#include "http/json_object.h"

#include "http/api_error.h"

#include <fmt/format.h>

#include <limits>

namespace lumivale::server {

namespace {

// Unrelated to the library's exceptions, so parse can tell excess depth from bad syntax.
struct TooDeep {};

// Depth is 0 for the outermost container, so 32 nested arrays pass and the 33rd throws as it
// opens. Returning false instead would only drop that value and let the parser read on.
const nlohmann::json::parser_callback_t kLimitDepth = [](int depth, nlohmann::json::parse_event_t event,
                                                         nlohmann::json&) {
    if ((event == nlohmann::json::parse_event_t::object_start ||
         event == nlohmann::json::parse_event_t::array_start) &&
        depth >= JsonObject::kMaxDepth)
        throw TooDeep{};
    return true;
};

template <class T> struct FieldType;

template <> struct FieldType<std::string> {
    static constexpr std::string_view kName = "字符串";
    static bool matches(const nlohmann::json& v) { return v.is_string(); }
};

template <> struct FieldType<std::int64_t> {
    static constexpr std::string_view kName = "整数";
    // The library stores parsed non-negative integers as unsigned, and is_number_integer is true
    // for those too. They are checked first because 9223372036854775808 would otherwise pass and
    // turn negative in get. A number written 1.0 is stored as floating point and refused.
    static bool matches(const nlohmann::json& v) {
        if (v.is_number_unsigned())
            return v.get<std::uint64_t>() <=
                   static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        return v.is_number_integer();
    }
};

template <> struct FieldType<bool> {
    static constexpr std::string_view kName = "布尔值";
    static bool matches(const nlohmann::json& v) { return v.is_boolean(); }
};

} // namespace

JsonObject JsonObject::parse(std::string_view body) {
    if (body.empty())
        throw paramError("请求体为空，应为 JSON 对象");

    nlohmann::json value;
    try {
        value = nlohmann::json::parse(body.begin(), body.end(), kLimitDepth);
    } catch (const TooDeep&) {
        throw paramError(fmt::format("请求体 JSON 嵌套超过 {} 层", kMaxDepth));
    } catch (const nlohmann::json::parse_error& e) {
        // The library's own text quotes the input, which may hold a password: report the position only.
        throw paramError(fmt::format("请求体不是合法的 JSON（第 {} 字节）", e.byte));
    }
    if (!value.is_object())
        throw paramError("请求体应为 JSON 对象");
    return JsonObject(std::move(value));
}

std::optional<nlohmann::json> JsonObject::parseValue(std::string_view text) {
    try {
        return nlohmann::json::parse(text.begin(), text.end(), kLimitDepth);
    } catch (const TooDeep&) {
    } catch (const nlohmann::json::parse_error&) {
    }
    return std::nullopt;
}

template <class T> std::optional<T> JsonObject::optional(std::string_view field) const {
    const auto it = m_value.find(field);
    if (it == m_value.end() || it->is_null())
        return std::nullopt;
    if (!FieldType<T>::matches(*it))
        throw paramError(fmt::format("参数 {} 应为{}", field, FieldType<T>::kName));
    return it->template get<T>();
}

template <class T> T JsonObject::required(std::string_view field) const {
    auto value = optional<T>(field);
    if (!value)
        throw paramError(fmt::format("缺少参数 {}", field));
    return std::move(*value);
}

// The templates are defined only in this file, so each T needs its FieldType, a line here and an
// extern line in the header.
template std::string JsonObject::required<std::string>(std::string_view) const;
template std::int64_t JsonObject::required<std::int64_t>(std::string_view) const;
template bool JsonObject::required<bool>(std::string_view) const;
template std::optional<std::string> JsonObject::optional<std::string>(std::string_view) const;
template std::optional<std::int64_t> JsonObject::optional<std::int64_t>(std::string_view) const;
template std::optional<bool> JsonObject::optional<bool>(std::string_view) const;

} // namespace lumivale::server
