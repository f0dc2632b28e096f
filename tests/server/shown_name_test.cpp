// Names other users see: text that reorders or hides itself is refused, real scripts and emoji pass.
#include "http/api_error.h"
#include "user/profile_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lumivale::server;

namespace {

// Runs a table of UTF-8 names through profile_rules::nickname, where an ApiError counts as refusal
// and a normal return as acceptance, and expects slogan to refuse the same deceptive texts.
TEST(ShownNameTest, DeceptiveCharactersAreRefusedAndScriptsPass) {
    // Two literals are split after their escapes because B and A are hex digits and would be read
    // as part of the escape before them. The joiner E2 80 8D and non-joiner E2 80 8C must pass
    // although their neighbour E2 80 8B is refused.
    const struct {
        const char* name;
        std::string text;
        bool accepted;
    } cases[] = {
        {"plain", "Alice", true},
        {"chinese", "岚讯用户", true},
        {"emoji family (joiners)", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", true},
        {"persian with non-joiner", "\xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85",
         true},
        {"right-to-left override", "admin\xE2\x80\xAEgpj.exe", false},
        {"left-to-right embedding",
         "\xE2\x80\xAA"
         "Bob",
         false},
        {"first strong isolate", "Bob\xE2\x81\xA8", false},
        {"right-to-left mark", "Bob\xE2\x80\x8F", false},
        {"arabic letter mark", "Bob\xD8\x9C", false},
        {"zero-width space", "Al\xE2\x80\x8Bice", false},
        {"word joiner", "Al\xE2\x81\xA0ice", false},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "Alice",
         false},
        {"soft hyphen", "Al\xC2\xADice", false},
        {"hangul filler alone", "\xE3\x85\xA4", false},
        {"C1 control", "Al\xC2\x85ice", false},
        {"tab", "Al\tice", false},
    };
    for (const auto& c : cases) {
        bool accepted = true;
        try {
            profile_rules::nickname(c.text);
        } catch (const ApiError&) {
            accepted = false;
        }
        EXPECT_EQ(accepted, c.accepted) << c.name;
        // Only refusals are checked for slogans; the accepted names say nothing about them.
        if (c.accepted)
            continue;
        EXPECT_THROW(profile_rules::slogan(c.text), ApiError) << c.name;
    }
}

} // namespace
