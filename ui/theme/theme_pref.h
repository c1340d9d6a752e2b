#pragma once
// The appearance preference: follow the device, always light, always dark, or the
// device's appearance with neutral grey page colours. Stored by the raw value, which
// equals the case name.

#include <array>
#include <optional>
#include <string_view>

namespace quorvel {

enum class ThemePref { system, light, dark, neutral };

inline constexpr std::array<ThemePref, 4> allThemePrefs = {ThemePref::system, ThemePref::light, ThemePref::dark,
                                                           ThemePref::neutral};

std::string_view rawValue(ThemePref pref);
// Exactly one of the four raw values, letter case included; anything else gives none.
std::optional<ThemePref> themePrefFromRawValue(std::string_view text);

}  // namespace quorvel
