/*
 * Turns each preference into its stored text and back; reading compares against rawValue across
 * allThemePrefs, so a case left out of that array would never be recognised.
 */
#include "ui/theme/theme_pref.h"

namespace quorvel {

std::string_view rawValue(ThemePref pref) {
  switch (pref) {
    case ThemePref::system: return "system";
    case ThemePref::light: return "light";
    case ThemePref::dark: return "dark";
    case ThemePref::neutral: return "neutral";
  }
  return "system";
}

std::optional<ThemePref> themePrefFromRawValue(std::string_view text) {
  for (ThemePref pref : allThemePrefs)
    if (rawValue(pref) == text) return pref;
  return std::nullopt;
}

}  // namespace quorvel
