#pragma once
// The profile screen's choice of colour theme: the heading, one card per colour theme
// with a small picture of the app drawn in that theme (`ThemePreview`) and, on the
// selected card, a check mark, then the description of the theme in use. Tapping a
// card makes its theme the theme's colour theme, which stores it for the widgets.
// Every preview is drawn in the appearance of the picker's environment.
//
//   ColorThemePicker(Theme::shared(), {GridColumn{GridColumn::Kind::adaptive, 156}})

#include <string_view>
#include <vector>

#include "platform/ui/view/views.h"
#include "ui/theme/color_theme.h"
#include "ui/theme/theme.h"

namespace quorvel {

// The names the cards show and read out, and the descriptions they read as hints.
std::string_view colorThemeName(ColorTheme theme);
std::string_view colorThemeDescription(ColorTheme theme);

View ColorThemePicker(Theme& theme, std::vector<GridColumn> columns);

struct ThemePreview {
  // The colours a preview draws with, resolved for its theme and appearance.
  struct Look {
    Color bg;
    Color fg;
    Color muted;
    Color border;
    Color accent;
    Color accentFg;
    Color online;
    Color destructive;
    Color friends;
    friend bool operator==(const Look&, const Look&) = default;
  };

  ColorTheme theme;
  ColorScheme scheme;

  // The standard theme uses its own fixed colours (never the neutral variants) with the
  // shared theme's accent or custom accent; every other theme its palette.
  Look look() const;
  View body() const;
};

}  // namespace quorvel
