/*
 * Keeps the theme choices in observed values, mirrors two of them in the shared defaults and
 * answers with a colour for each role. A setter changes the observed value first and persists it
 * afterwards. Each colour getter first asks for the palette of the current colour theme and falls
 * back to the standard colours when there is none. The accent and tint getters read their own
 * instance, while the static role getters read the shared one, so a separately made Theme does not
 * affect them.
 */
#include "ui/theme/theme.h"

#include "model/hex_color.h"
#include "model/shared_storage.h"
#include "platform/runtime/main_queue.h"
#include "platform/widgetkit/widget_center.h"

namespace quorvel {

Color standardAccentColor(AccentID accent) {
  switch (accent) {
    case AccentID::coral: return Color::hex(0xFF6B4A);
    case AccentID::sky: return Color::hex(0x4EA1E6);
    case AccentID::sage: return Color::hex(0x5DB38A);
    case AccentID::amber: return Color::hex(0xF2A93B);
    case AccentID::rose: return Color::hex(0xE0698F);
    case AccentID::slate: return Color::hex(0x8A94A6);
  }
  return Color::hex(0xFF6B4A);
}

Theme::Theme() {
  // A missing key leaves the member's initial value, and unknown text is replaced through
  // value_or. Setting the observed value directly, not through setPref, keeps construction from
  // writing to the defaults.
  if (const std::optional<std::string> stored = sharedDefaults().string(themePrefKey))
    storedPref.set(themePrefFromRawValue(*stored).value_or(ThemePref::system));
  if (const std::optional<std::string> stored = sharedDefaults().string(colorThemeKey))
    storedColorTheme.set(colorThemeFromRawValue(*stored).value_or(ColorTheme::standard));
}

Theme& Theme::shared() {
  static Theme theme;
  return theme;
}

void Theme::setPref(ThemePref pref) {
  assertOnMainQueue();
  // Must come before persistPref, which takes the text to write from this observed value.
  storedPref.set(pref);
  persistPref();
}

void Theme::setColorTheme(ColorTheme theme) {
  assertOnMainQueue();
  storedColorTheme.set(theme);
  persistColorTheme();
}

void Theme::reloadFromShared() {
  assertOnMainQueue();
  // Has to be on before setColorTheme runs: persistColorTheme then returns early, so the text just
  // read is not written back and no widget reload is requested. The preference has no such guard,
  // and setPref writes it here too.
  setSyncing(true);
  // Unlike in the constructor, text that names no theme keeps the current choice: with soft
  // active, "ocean" leaves soft.
  if (const std::optional<std::string> stored = sharedDefaults().string(colorThemeKey))
    if (const std::optional<ColorTheme> theme = colorThemeFromRawValue(*stored); theme && *theme != colorTheme())
      setColorTheme(*theme);
  if (const std::optional<std::string> stored = sharedDefaults().string(themePrefKey))
    if (const std::optional<ThemePref> storedChoice = themePrefFromRawValue(*stored);
        storedChoice && *storedChoice != pref())
      setPref(*storedChoice);
  setSyncing(false);
}

void Theme::persistPref() const { sharedDefaults().setString(themePrefKey, rawValue(storedPref.get())); }

void Theme::persistColorTheme() const {
  if (storedSyncing.get()) return;
  sharedDefaults().setString(colorThemeKey, rawValue(storedColorTheme.get()));
  // The widgets read the theme from the suite's file, once it is written.
  sharedDefaults().afterWrites([] { WidgetCenter::shared().reloadAllTimelines(); });
}

// The qualified name is needed because the member function of the same name hides the free one
// inside the class.
std::optional<ThemePalette> Theme::palette() const { return quorvel::palette(colorTheme()); }

DynamicColor Theme::accentColor() const {
  // The palette wins over a custom accent: under soft, "#12AB34" is stored but not shown.
  if (const std::optional<ThemePalette> current = palette()) return current->accent.dynamicColor();
  // Text that is no colour falls through to the chosen accent: "#12AB3" with sky gives 0x4EA1E6.
  if (const std::optional<std::string>& hex = customHex())
    if (const std::optional<Color> custom = colorFromHex(*hex)) return *custom;
  return standardAccentColor(accent());
}

DynamicColor Theme::controlTintColor() const {
  if (const std::optional<ThemePalette> current = palette()) return current->controlTint.dynamicColor();
  return accentColor();
}

DynamicColor Theme::sidebarTintColor() const {
  if (const std::optional<ThemePalette> current = palette()) return current->sidebarTint.dynamicColor();
  return accentColor();
}

std::optional<ThemePalette> Theme::currentPalette() { return shared().palette(); }

namespace {

// A standard colour that has a neutral variant: the neutral pair while the preference
// is neutral, except under the standard-theme trait, which keeps the standard pair.
DynamicColor withNeutralVariant(std::uint32_t light, std::uint32_t dark, std::uint32_t neutralLight,
                                std::uint32_t neutralDark) {
  // Callers get here after finding no palette, so the neutral preference has no effect under the
  // other colour themes.
  if (Theme::shared().pref() != ThemePref::neutral) return {Color::hex(light), Color::hex(dark)};
  return {Color::hex(neutralLight), Color::hex(neutralDark), std::pair{Color::hex(light), Color::hex(dark)}};
}

DynamicColor standardPair(std::uint32_t light, std::uint32_t dark) { return {Color::hex(light), Color::hex(dark)}; }

}  // namespace

DynamicColor Theme::backgroundColor() {
  if (const auto current = currentPalette()) return current->background.dynamicColor();
  return withNeutralVariant(0xFBF9F7, 0x0B0B0B, 0xF2F2F7, 0x1C1C1E);
}

DynamicColor Theme::surfaceColor() {
  if (const auto current = currentPalette()) return current->surface.dynamicColor();
  // Both light values are white, so the neutral preference changes this role just in the dark,
  // from 0x171717 to 0x2C2C2E.
  return withNeutralVariant(0xFFFFFF, 0x171717, 0xFFFFFF, 0x2C2C2E);
}

DynamicColor Theme::elevatedColor() {
  if (const auto current = currentPalette()) return current->elevated.dynamicColor();
  return withNeutralVariant(0xF3F0EC, 0x242424, 0xEFEFF4, 0x3A3A3C);
}

DynamicColor Theme::foregroundColor() {
  if (const auto current = currentPalette()) return current->foreground.dynamicColor();
  return standardPair(0x14141A, 0xFAFAFA);
}

DynamicColor Theme::mutedColor() {
  if (const auto current = currentPalette()) return current->muted.dynamicColor();
  return standardPair(0x6E6E78, 0xA3A3A3);
}

DynamicColor Theme::borderColor() {
  if (const auto current = currentPalette()) return current->border.dynamicColor();
  // The hairline is translucent and takes its tone from what lies beneath; an opacity of 0.08 is
  // about 20 of 255, or 14 in hex.
  return {Color::hex(0x0A0A0F).opacity(0.08), Color::white().opacity(0.08)};
}

DynamicColor Theme::accentForegroundColor() {
  if (const auto current = currentPalette()) return current->accentForeground.dynamicColor();
  return Color::hex(0x0A0A0F);
}

DynamicColor Theme::onlineColor() {
  if (const auto current = currentPalette()) return current->online.dynamicColor();
  return standardPair(0x30C26A, 0x34D17A);
}

DynamicColor Theme::destructiveColor() {
  if (const auto current = currentPalette()) return current->destructive.dynamicColor();
  return standardPair(0xE5484D, 0xFF6369);
}

DynamicColor Theme::friendsColor() {
  if (const auto current = currentPalette()) return current->friends.dynamicColor();
  return Color::hex(0x8B5CF6);
}

}  // namespace quorvel
