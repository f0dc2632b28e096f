/*
 * Decides a picture's format from its bytes. PNG and JPEG are recognised by their first bytes
 * alone, while anything else must pass as an SVG: the prolog is skipped, the root element is
 * checked at both ends, and the text is searched for forbidden words.
 */
#include "user/avatar_image.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace lumivale::server {

namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::string_view kJpegSignature = "\xFF\xD8\xFF";

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

void skipSpace(std::string_view& text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
}

// Skips the XML declaration, comments and blanks before the root element.
bool skipProlog(std::string_view& text) {
    // Each round skips blanks and one declaration or comment, until neither comes next. One that
    // is opened but not closed answers false, and a doctype is not skipped, so the root check then
    // refuses it.
    while (true) {
        skipSpace(text);
        const auto close = text.starts_with("<?") ? "?>" : text.starts_with("<!--") ? "-->" : "";
        if (*close == '\0')
            return true;
        const auto end = text.find(close);
        if (end == std::string_view::npos)
            return false;
        text.remove_prefix(end + std::string_view(close).size());
    }
}

bool isPlainSvg(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    // UTF-16 puts zero bytes between ASCII letters, which would hide the words searched for below.
    if (bytes.find('\0') != std::string_view::npos || !skipProlog(bytes))
        return false;
    const auto lower = lowerCase(bytes);
    std::string_view text(lower);
    // The character after the name must end it, so a longer element name that merely begins with
    // svg does not pass; the size check keeps text[4] in range.
    if (!text.starts_with("<svg") || text.size() < 5 ||
        !(std::isspace(static_cast<unsigned char>(text[4])) || text[4] == '>'))
        return false;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    if (!text.ends_with("</svg>"))
        return false;
    // Shown as an <img> these could not run, but opened on its own an SVG is a document.
    constexpr std::array<std::string_view, 5> forbidden{"<script", "<!doctype", "<!entity", "<foreignobject",
                                                        "javascript:"};
    // The words are matched as plain text in the lower-case copy, so "JavaScript:" is found in any
    // spelling of case, and a title that only mentions it is refused too.
    return std::none_of(forbidden.begin(), forbidden.end(),
                        [text](std::string_view word) { return text.find(word) != std::string_view::npos; });
}

} // namespace

std::optional<ImageFormat> detectAvatarFormat(std::string_view bytes) {
    if (bytes.starts_with(kPngSignature))
        return ImageFormat{"png", "image/png"};
    if (bytes.starts_with(kJpegSignature))
        return ImageFormat{"jpg", "image/jpeg"};
    if (isPlainSvg(bytes))
        return ImageFormat{"svg", "image/svg+xml"};
    return std::nullopt;
}

} // namespace lumivale::server
