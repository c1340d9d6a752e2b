#pragma once
// The sheet that changes the display name and the profile photo. It edits copies of
// both and commits them only on "Save": the name into the profile (which the app model
// uploads), the photo into the profile store, "profile.jpg" of the app-group folder and
// the app model's avatar upload. A new picture always passes through the avatar crop
// editor first. The sheet of `AppSheet::editProfile`; the app model comes from the
// environment.
//
//   EditProfileSheet()

#include <string>
#include <string_view>

#include "platform/ui/view/views.h"

namespace quorvel {

View EditProfileSheet();

// The name as it is saved: spaces and tabs trimmed from both ends, line breaks kept.
std::string trimmedProfileName(std::string_view name);

}  // namespace quorvel
