#pragma once
// The complete palette of a colour theme: every colour role with one value for the
// light and one for the dark appearance. Pure data; `ColorTheme` (color_theme.h) says
// which theme has which palette, and `Theme` (theme.h) draws with the current one.
//
//   const ThemePalette& palette = ThemePalette::redGreenSafe();
//   Text("Free").foregroundStyle(palette.online.dynamicColor());
//   Color previewAccent = palette.accent.color(ColorScheme::dark);

#include <cstdint>
#include <map>
#include <optional>

#include "model/subject_color.h"
#include "platform/graphics/color.h"

namespace quorvel {

struct ThemePalette {
  // A role's colour in each appearance, 0xRRGGBB (the top byte is ignored), opaque.
  struct Pair {
    std::uint32_t light = 0;
    std::uint32_t dark = 0;
    friend bool operator==(const Pair&, const Pair&) = default;

    // The value for an explicit scheme: dark for dark, light otherwise.
    Color color(ColorScheme scheme) const;
    // The colour that follows the appearance of wherever it is drawn.
    DynamicColor dynamicColor() const;
  };

  // A hairline's colour and opacity in each appearance.
  struct Line {
    std::uint32_t light = 0;
    double lightAlpha = 1;
    std::uint32_t dark = 0;
    double darkAlpha = 1;
    friend bool operator==(const Line&, const Line&) = default;

    Color color(ColorScheme scheme) const;
    DynamicColor dynamicColor() const;
  };

  Pair background;
  Pair surface;
  Pair elevated;
  Pair foreground;
  Pair muted;
  Line border;
  Pair accent;
  Pair accentForeground;
  Pair controlTint;
  Pair sidebarTint;
  Pair online;
  Pair destructive;
  Pair friends;
  // The colour new subjects of each subject colour start with; only the two
  // colour-vision-safe palettes have it.
  std::optional<std::map<SubjectColor, std::uint32_t>> suggestedSubjects;
  friend bool operator==(const ThemePalette&, const ThemePalette&) = default;

  static ThemePalette monochrome();
  static ThemePalette highContrast();
  static ThemePalette soft();
  // Built once, on first use, and shared for the life of the process.
  static const ThemePalette& redGreenSafe();
  static const ThemePalette& blueYellowSafe();
};

}  // namespace quorvel
