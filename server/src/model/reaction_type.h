/*
 * Expands one list of reaction keys into text constants and a table pairing each constant's name
 * with its key. Code can name a key through its constant, while the table serves checks on text
 * that comes from outside, such as isMemberValue. The list macro is undefined at the end, so it
 * does not reach the files that include this one.
 */
#pragma once

#include "model/named_values.h"

namespace lumivale::server {

// The keys a message reaction may carry (`emojiType`).
#define LUMIVALE_REACTION_TYPES(X)                                                                           \
    X(THUMBS_UP, "thumbs_up")                                                                                \
    X(OK_HAND, "ok_hand")                                                                                    \
    X(PRAY, "pray")                                                                                          \
    X(CLAP, "clap")                                                                                          \
    X(THUMBS_DOWN, "thumbs_down")                                                                            \
    X(FIRE, "fire")                                                                                          \
    X(LAUGH, "laugh")                                                                                        \
    X(CRY_LAUGH, "cry_laugh")                                                                                \
    X(HEART, "heart")                                                                                        \
    X(PARTY, "party")                                                                                        \
    X(LOVE_EYES, "love_eyes")                                                                                \
    X(SURPRISED, "surprised")                                                                                \
    X(SAD, "sad")                                                                                            \
    X(ANGRY, "angry")                                                                                        \
    X(HUNDRED, "hundred")                                                                                    \
    X(ROCKET, "rocket")                                                                                      \
    X(THINK, "think")                                                                                        \
    X(EYES, "eyes")                                                                                          \
    X(SPARKLES, "sparkles")                                                                                  \
    X(COOL, "cool")                                                                                          \
    X(HUG, "hug")                                                                                            \
    X(MUSCLE, "muscle")                                                                                      \
    X(CHECK, "check")                                                                                        \
    X(WAVE, "wave")

namespace ReactionType {
// Each row becomes a string_view constant, so ReactionType::THUMBS_UP is "thumbs_up". These are
// plain text, not an enum, so the compiler does not stop other strings from being used in their
// place.
LUMIVALE_REACTION_TYPES(LUMIVALE_TEXT_CONSTANT)
} // namespace ReactionType
// The first part of an entry is the upper-case name and the second the key, as in {"OK_HAND",
// "ok_hand"}. isMemberValue compares the second part exactly, so "ok_hand" is found and "OK_HAND"
// is not.
inline constexpr std::array kReactionTypes{LUMIVALE_REACTION_TYPES(LUMIVALE_NAMED_TEXT)};

#undef LUMIVALE_REACTION_TYPES

} // namespace lumivale::server
