#pragma once

#include "model/message_type.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumivale::server {

// An object the body refers to, checked against the store inside the send's transaction.
struct ObjectReference {
    std::string field; // as named in errors, e.g. "body.url"
    std::string key;
    std::uint64_t maxSize = 0;
};

// A send form whose shape is checked; what needs the store (membership, objects, replies, mentions,
// robots) is left for the transaction.
struct SendForm {
    std::int64_t roomId = 0;
    MessageType type = MessageType::TEXT;
    std::string content;
    std::optional<std::string> clientId;
    nlohmann::json body = nlohmann::json::object(); // only the fields of the type, checked
    std::vector<ObjectReference> objects;
    std::optional<std::int64_t> replyMsgId;
    std::vector<std::pair<std::int64_t, std::string>> mentions; // uid, displayName
    std::vector<std::int64_t> robotIds;                         // AI_CHAT
};

namespace message_rules {

// Parses and checks POST /chat/message; throws PARAM_ERR naming the field.
SendForm sendForm(const std::string& requestBody);

// URLs written in a text, each once, as they are written.
std::vector<std::string> findUrls(const std::string& text);

// Characters (code points) of UTF-8 text.
std::size_t characters(const std::string& text);

// A positive id from a path segment; throws PARAM_ERR naming it.
std::int64_t pathId(const std::string& name, const std::string& value);

} // namespace message_rules

} // namespace lumivale::server
