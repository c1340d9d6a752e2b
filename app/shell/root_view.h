#pragma once
// The content of every app window: the gate between the onboarding flow and the shell
// on the onboarding session flag alone (cross-faded over 0.3 s), the tint and colour
// scheme of the theme for everything below, the window-toolbar flag for the menu-bar
// plug-in, the refresh chain on each return to the active phase, and the app-wide
// background tasks. The wide flag below it is the window's: wider than tall.
//
//   WebHost host([](ViewContext&) { return RootView().environment<AppModelKey>(model.get()); }, settings);

#include <optional>

#include "platform/graphics/color.h"
#include "platform/ui/view/view.h"
#include "ui/theme/theme_pref.h"

namespace quorvel {

// System and neutral follow the device; light and dark force theirs.
std::optional<ColorScheme> preferredColorScheme(ThemePref pref);

// Stores the flag under "QuorWindowToolbarVisible" in the standard defaults, then posts
// "QuorWindowToolbar" with {"visible": flag}, so a later reader finds the value stored.
void setWindowToolbarVisible(bool visible);

// Reads the app model from the environment.
View RootView();

}  // namespace quorvel
