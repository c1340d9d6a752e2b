#pragma once
// The sheet that revises the optional about-you answers of onboarding. It edits a copy
// of the stored answers with the onboarding's questionnaire and commits it on "Save",
// deriving the profile's euro-area flag from the country; the answers stay on the
// device. The sheet of `AppSheet::aboutYou`; the app model comes from the environment.
//
// The questionnaire is the onboarding's `AboutYouForm`, handed in, so the sheet works
// with whichever form the onboarding flow shows:
//
//   AboutYouSheet(AboutYouForm)

#include <functional>

#include "platform/graphics/color.h"
#include "platform/ui/view/views.h"
#include "stores/onboarding_state.h"

namespace quorvel {

// Builds the questionnaire on the draft, its fields filled with `fieldFill`.
using AboutYouFormView = std::function<View(Binding<AboutAnswers> value, DynamicColor fieldFill)>;

View AboutYouSheet(AboutYouFormView form);

}  // namespace quorvel
