#pragma once
// The sheet that revises the optional about-you answers of onboarding. It edits a copy
// of the stored answers with the onboarding's questionnaire and commits it on "Save",
// deriving the profile's euro-area flag from the country; the answers stay on the
// device. The questionnaire is the onboarding's `AboutYouForm`. The sheet of
// `AppSheet::aboutYou`; the app model comes from the environment.

#include "platform/ui/view/views.h"

namespace quorvel {

View AboutYouSheet();

}  // namespace quorvel
