#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivale::server {

// One field of a multipart/form-data body; `value` points into the request body.
struct FormPart {
    std::string name;
    std::optional<std::string> fileName; // set for file fields
    std::string contentType;             // of file fields; empty when the sender gave none
    std::string_view value;
};

// The fields of a multipart/form-data body; nothing when the Content-Type or the body is not one.
std::optional<std::vector<FormPart>> parseMultipartForm(std::optional<std::string_view> contentType,
                                                        std::string_view body);

const FormPart* findFormPart(const std::vector<FormPart>& parts, std::string_view name);

} // namespace lumivale::server
