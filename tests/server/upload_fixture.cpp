/*
 * Builds multipart bodies, signs in demo accounts and generates test content for the upload tests.
 * formBody and formHeaders share one boundary, so a body must be sent with the matching header to
 * be readable.
 */
#include "upload_fixture.h"

#include <stdexcept>

namespace lumivale::test {

std::string formBody(const std::vector<FormField>& fields) {
    std::string body;
    for (const auto& field : fields) {
        body += "--" + std::string(kFormBoundary) + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + field.name + "\"";
        if (field.fileName)
            body += "; filename=\"" + *field.fileName + "\"\r\nContent-Type: " + field.contentType;
        body += "\r\n\r\n" + field.value + "\r\n";
    }
    return body + "--" + std::string(kFormBoundary) + "--\r\n";
}

Headers formHeaders(Headers extra) {
    extra.emplace_back("Content-Type", "multipart/form-data; boundary=" + std::string(kFormBoundary));
    return extra;
}

std::string signIn(const HttpClient& client, std::string_view username) {
    const nlohmann::json body = {{"username", username}, {"password", "lumivale123"}};
    const auto response = client.postJson("/api/user/login/pwd/all", body.dump());
    const auto json = response.json();
    // Success is judged by the code in the JSON body; anything else throws, so callers never go on
    // with an unusable token.
    if (json["code"] != 20000)
        throw std::runtime_error("sign-in failed: " + response.body);
    return json["data"].get<std::string>();
}

std::string patternBytes(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    // Unsigned arithmetic wraps, so equal size and seed give equal bytes on each run.
    unsigned state = seed * 2654435761u + 1;
    for (auto& byte : bytes) {
        state = state * 1103515245u + 12345u;
        // Takes bits 16 to 23, because the lowest bits of such a generator repeat after very few
        // steps.
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

} // namespace lumivale::test
