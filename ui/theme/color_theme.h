#pragma once
// The six colour themes the user picks from. The standard theme draws with the app's
// own colours and the chosen accent; each other theme brings a whole palette, and
// the two colour-vision-safe ones also suggest a colour for each subject colour.
// Stored by the raw value, which equals the case name.
//
//   std::optional<ColorTheme> stored = colorThemeFromRawValue("highContrast");
//   std::optional<std::string> hex = suggestedHex(ColorTheme::redGreenSafe, SubjectColor::sage);  // "#009E73"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/subject_color.h"
#include "ui/theme/theme_palette.h"

namespace quorvel {

enum class ColorTheme { standard, monochrome, highContrast, soft, redGreenSafe, blueYellowSafe };

// In the order the theme picker shows them.
inline constexpr std::array<ColorTheme, 6> allColorThemes = {ColorTheme::standard,     ColorTheme::monochrome,
                                                             ColorTheme::highContrast, ColorTheme::soft,
                                                             ColorTheme::redGreenSafe, ColorTheme::blueYellowSafe};

std::string_view rawValue(ColorTheme theme);
// Exactly one of the six raw values, letter case included; anything else gives none.
std::optional<ColorTheme> colorThemeFromRawValue(std::string_view text);

// None for the standard theme.
std::optional<ThemePalette> palette(ColorTheme theme);

// "#RRGGBB" of the colour a new subject of `subjectColor` starts with under `theme`;
// none for the themes that suggest nothing.
std::optional<std::string> suggestedHex(ColorTheme theme, SubjectColor subjectColor);

// The subject colour whose suggested colour, in either colour-vision-safe palette, is
// `hex`: compared without letter case and with every "#" removed; nothing else trimmed.
std::optional<SubjectColor> subjectColorForSafeHex(std::string_view hex);

}  // namespace quorvel
