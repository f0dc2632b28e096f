#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumivale::server {

// A request body that must be one JSON object, with typed access to its top-level fields.
// Every failure is a PARAM_ERR ApiError whose message names the problem and the field.
class JsonObject {
public:
    // Nesting deeper than this is refused before it can cost stack or memory.
    static constexpr int kMaxDepth = 32;

    static JsonObject parse(std::string_view body);
    // Any JSON value within the depth limit, for texts whose errors are answered in another shape;
    // nothing when malformed or too deep.
    static std::optional<nlohmann::json> parseValue(std::string_view text);

    // T is std::string, std::int64_t or bool. A null field counts as missing.
    template <class T> T required(std::string_view field) const;
    template <class T> std::optional<T> optional(std::string_view field) const;
    // The whole object, for bodies whose shape is looser than typed fields.
    const nlohmann::json& value() const { return m_value; }

private:
    explicit JsonObject(nlohmann::json value)
        : m_value(std::move(value)) {}

    nlohmann::json m_value;
};

extern template std::string JsonObject::required<std::string>(std::string_view) const;
extern template std::int64_t JsonObject::required<std::int64_t>(std::string_view) const;
extern template bool JsonObject::required<bool>(std::string_view) const;
extern template std::optional<std::string> JsonObject::optional<std::string>(std::string_view) const;
extern template std::optional<std::int64_t> JsonObject::optional<std::int64_t>(std::string_view) const;
extern template std::optional<bool> JsonObject::optional<bool>(std::string_view) const;

} // namespace lumivale::server
