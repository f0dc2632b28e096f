#pragma once

#include "model/code_channel.h"

#include <optional>
#include <string>
#include <string_view>

namespace lumivale::server {

// The rules the client's forms apply, applied again here. Each check throws a PARAM_ERR ApiError
// naming `field`; the normalising ones answer the form the database keeps.
namespace account_rules {

// The query `type` of the code requests.
CodeChannel channel(const std::optional<std::string>& type);
// What the channel's address is called in messages.
std::string_view addressName(CodeChannel channel);

// An e-mail address (lower-cased) or a mainland mobile number (country prefix dropped).
std::string address(std::string_view field, std::string_view value, CodeChannel channel);
std::string email(std::string_view field, std::string_view value);
std::string phone(std::string_view field, std::string_view value);

// Starts with a letter; letters, digits and underscore; 6 to 30 characters.
void username(std::string_view field, std::string_view value);
// Letters, digits and underscore; 6 to 20 characters.
void password(std::string_view field, std::string_view value);
// Six digits.
void code(std::string_view field, std::string_view value);

// What a password sign-in may send as the account, and as the password: bounded, not empty.
void signInAccount(std::string_view field, std::string_view value);
void signInPassword(std::string_view field, std::string_view value);

} // namespace account_rules

} // namespace lumivale::server
