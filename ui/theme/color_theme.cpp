/*
 * Maps each theme to its stored name and its palette, and translates between subject colours and
 * the hex text that the two colour-vision-safe palettes suggest. Both directions of that
 * translation print values through one helper, so the texts they compare have the same form.
 */
#include "ui/theme/color_theme.h"

#include <cstdio>

namespace quorvel {

// These texts are what is stored, so changing one orphans the values already saved. Reading back
// searches through this same function.
std::string_view rawValue(ColorTheme theme) {
  switch (theme) {
    case ColorTheme::standard: return "standard";
    case ColorTheme::monochrome: return "monochrome";
    case ColorTheme::highContrast: return "highContrast";
    case ColorTheme::soft: return "soft";
    case ColorTheme::redGreenSafe: return "redGreenSafe";
    case ColorTheme::blueYellowSafe: return "blueYellowSafe";
  }
  // Reached only by a value outside the six cases.
  return "standard";
}

std::optional<ColorTheme> colorThemeFromRawValue(std::string_view text) {
  for (ColorTheme theme : allColorThemes)
    if (rawValue(theme) == text) return theme;
  return std::nullopt;
}

std::optional<ThemePalette> palette(ColorTheme theme) {
  switch (theme) {
    case ColorTheme::standard: return std::nullopt;
    case ColorTheme::monochrome: return ThemePalette::monochrome();
    case ColorTheme::highContrast: return ThemePalette::highContrast();
    case ColorTheme::soft: return ThemePalette::soft();
    case ColorTheme::redGreenSafe: return ThemePalette::redGreenSafe();
    case ColorTheme::blueYellowSafe: return ThemePalette::blueYellowSafe();
  }
  return std::nullopt;
}

namespace {

std::string sixHexDigits(std::uint32_t value) {
  char text[16];
  // Pads with zeros to six digits: 0x009E73 gives "009E73", not "9E73". A 32-bit value needs at
  // most eight digits, so the buffer has room.
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(value));
  return text;
}

}  // namespace

std::optional<std::string> suggestedHex(ColorTheme theme, SubjectColor subjectColor) {
  // Points at the shared palette, which avoids copying its map; it stays null for the other four
  // themes.
  const ThemePalette* safe = nullptr;
  if (theme == ColorTheme::redGreenSafe) safe = &ThemePalette::redGreenSafe();
  if (theme == ColorTheme::blueYellowSafe) safe = &ThemePalette::blueYellowSafe();
  if (!safe || !safe->suggestedSubjects) return std::nullopt;
  const auto found = safe->suggestedSubjects->find(subjectColor);
  if (found == safe->suggestedSubjects->end()) return std::nullopt;
  return "#" + sixHexDigits(found->second);
}

std::optional<SubjectColor> subjectColorForSafeHex(std::string_view hex) {
  std::string prepared;
  for (char character : hex) {
    if (character == '#') continue;
    // Folds ASCII letters to the upper case that sixHexDigits prints: "D5#5e00" becomes "D55E00".
    prepared += character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
  }
  // The first match wins, red-green palette first. Both palettes must have suggestions, as the map
  // is dereferenced unchecked.
  for (const ThemePalette* safe : {&ThemePalette::redGreenSafe(), &ThemePalette::blueYellowSafe()})
    for (const auto& [subjectColor, value] : *safe->suggestedSubjects)
      if (sixHexDigits(value) == prepared) return subjectColor;
  return std::nullopt;
}

}  // namespace quorvel
