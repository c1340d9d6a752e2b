#pragma once
// The rows of the profile's "Appearance" section: the colour scheme (a device setting
// of the theme), the colour theme cards, and the accent (five preset swatches and a
// colour well, kept in the profile). The accent block only works under the standard
// colour theme; the others bring their own accent.
//
//   InsetGroup(AppearanceSettings(model.profile, Theme::shared(), colorScheme))

#include "platform/ui/view/views.h"
#include "stores/profile_store.h"
#include "ui/theme/theme.h"

namespace quorvel {

Views AppearanceSettings(ProfileStore& profile, Theme& theme, ColorScheme scheme);

}  // namespace quorvel
