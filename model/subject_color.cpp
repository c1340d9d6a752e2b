/*
 * Keeps one table with the stored text and RGB value of each palette colour and answers from it in
 * both directions. Lookups by case index the table, while lookups by text compare against the same
 * rows, so the two cannot disagree.
 */
#include "model/subject_color.h"

#include "model/json_fields.h"
#include "platform/text/case_mapping.h"

namespace quorvel {

namespace {

struct PaletteEntry {
  std::string_view text;
  unsigned rgb;
};

// Indexed by the case, in declaration order.
constexpr std::array<PaletteEntry, 6> palette = {{
    {"coral", 0xFF6B4A},
    {"amber", 0xFFB020},
    {"sage", 0x34C77B},
    {"sky", 0x3D9BFF},
    {"slate", 0x2BC7C0},
    {"rose", 0xFF5C8A},
}};

const PaletteEntry& entry(SubjectColor color) { return palette[static_cast<std::size_t>(color)]; }

}  // namespace

std::string_view rawValue(SubjectColor color) { return entry(color).text; }

std::optional<SubjectColor> subjectColorFromRawValue(std::string_view text) {
  for (SubjectColor color : allSubjectColors)
    if (rawValue(color) == text) return color;
  return std::nullopt;
}

std::string label(SubjectColor color) {
  // The one label that is not derived from the stored text: "sky" gives "Sky", but "slate" gives
  // "Teal".
  if (color == SubjectColor::slate) return "Teal";
  return text::uppercasingFirstCharacter(rawValue(color));
}

Color color(SubjectColor subjectColor, double opacity) { return Color::hex(entry(subjectColor).rgb).opacity(opacity); }

void to_json(nlohmann::ordered_json& value, SubjectColor color) { value = std::string(rawValue(color)); }

void from_json(const nlohmann::ordered_json& value, SubjectColor& color) {
  if (!value.is_string()) throw json::DecodingError("a colour is not a text");
  // Has to follow the type check, since `get_ref` to a string throws the library's own error for
  // other kinds of value.
  const auto& text = value.get_ref<const std::string&>();
  const std::optional<SubjectColor> named = subjectColorFromRawValue(text);
  if (!named) throw json::DecodingError("\"" + text + "\" names no palette colour");
  color = *named;
}

}  // namespace quorvel
