#pragma once
// The six named palette colours that classes, events, friends' slots and subject
// templates share. Stored as their text ("coral" ... "rose"); the declaration order
// is the order in which colour pickers list them, and some callers pick a case by
// its index in it.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/graphics/color.h"

namespace quorvel {

enum class SubjectColor { coral, amber, sage, sky, slate, rose };

inline constexpr std::array<SubjectColor, 6> allSubjectColors = {SubjectColor::coral, SubjectColor::amber,
                                                                 SubjectColor::sage,  SubjectColor::sky,
                                                                 SubjectColor::slate, SubjectColor::rose};

// The stored text of the case.
std::string_view rawValue(SubjectColor color);
// Exactly one of the six texts, letter case included; anything else gives none.
std::optional<SubjectColor> subjectColorFromRawValue(std::string_view text);

// The name colour pickers show: the text with its first letter capitalised, except
// "slate", which is this teal colour and is called "Teal". The screens call it
// `displayName`.
std::string label(SubjectColor color);

// The fixed palette colour, whatever the colour theme.
Color color(SubjectColor subjectColor, double opacity = 1);

void to_json(nlohmann::ordered_json& value, SubjectColor color);
void from_json(const nlohmann::ordered_json& value, SubjectColor& color);

}  // namespace quorvel
