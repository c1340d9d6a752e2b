#pragma once
// The app's one observable theme: the accent and custom accent (pushed in by the
// profile store), the appearance preference and the colour theme (both stored as
// plain strings in the shared suite, where the widgets read them too), and the flag
// that keeps the widgets' copy from writing back. Every view colours itself through
// the getters, which give each role's colour for the current colour theme as a colour
// that follows the appearance by itself. Main queue only.
//
//   Text(name).foregroundStyle(Theme::foregroundColor());
//   Theme::shared().setColorTheme(ColorTheme::soft);  // stored, widgets reloaded

#include <optional>
#include <string>

#include "platform/observation/observed.h"
#include "stores/accent_id.h"
#include "stores/profile_store.h"
#include "ui/theme/color_theme.h"
#include "ui/theme/theme_palette.h"
#include "ui/theme/theme_pref.h"

namespace quorvel {

inline constexpr std::string_view themePrefKey = "quorvel.theme.v1";
inline constexpr std::string_view colorThemeKey = "quorvel.colorTheme.v1";

// The standard theme's fixed colour of an accent choice.
Color standardAccentColor(AccentID accent);

class Theme final : public AccentTheme {
public:
  // Reads the two stored choices (an unknown or missing value gives system and
  // standard) and writes nothing. The app uses `shared()`; tests make their own.
  Theme();
  Theme(const Theme&) = delete;
  Theme& operator=(const Theme&) = delete;

  // Created on first use, for the life of the process.
  static Theme& shared();

  // Observed reads; each setter notifies only on a real change.
  AccentID accent() const override { return storedAccent.get(); }
  void setAccent(AccentID accent) override { storedAccent.set(accent); }
  const std::optional<std::string>& customHex() const { return storedCustomHex.get(); }
  void setCustomHex(const std::optional<std::string>& hex) override { storedCustomHex.set(hex); }
  ThemePref pref() const { return storedPref.get(); }
  // Writes "quorvel.theme.v1" on every assignment, also of the current value.
  void setPref(ThemePref pref);
  ColorTheme colorTheme() const { return storedColorTheme.get(); }
  // Unless syncing, writes "quorvel.colorTheme.v1" and reloads every widget timeline on
  // every assignment, also of the current value.
  void setColorTheme(ColorTheme theme);
  bool syncing() const { return storedSyncing.get(); }
  void setSyncing(bool syncing) { storedSyncing.set(syncing); }
  // The widget program's catch-up with the app: takes the colour theme and the preference
  // stored last when they are valid and differ, without writing the colour theme back.
  void reloadFromShared();

  // Standard theme: the custom accent when it reads as a colour, else the accent's
  // colour, the same in both appearances. Other themes: the palette's accent.
  DynamicColor accentColor() const;
  // The accent under the standard theme, the palette's tints under the others.
  DynamicColor controlTintColor() const;
  DynamicColor sidebarTintColor() const;

  // The palette of the shared theme's colour theme; none for the standard theme.
  static std::optional<ThemePalette> currentPalette();

  // The roles' colours, from the shared theme.
  static DynamicColor backgroundColor();
  static DynamicColor surfaceColor();
  static DynamicColor elevatedColor();
  static DynamicColor foregroundColor();
  static DynamicColor mutedColor();
  static DynamicColor borderColor();
  static DynamicColor accentForegroundColor();
  static DynamicColor onlineColor();
  static DynamicColor destructiveColor();
  static DynamicColor friendsColor();

private:
  void persistPref() const;
  void persistColorTheme() const;
  std::optional<ThemePalette> palette() const;

  Observed<AccentID> storedAccent{AccentID::coral};
  Observed<std::optional<std::string>> storedCustomHex;
  Observed<ThemePref> storedPref{ThemePref::system};
  Observed<ColorTheme> storedColorTheme{ColorTheme::standard};
  Observed<bool> storedSyncing{false};
};

}  // namespace quorvel
