#pragma once
// The four optional questions about the student: what they study, where they come from,
// how they found the app (with a free-text answer for "Other") and their gender. The
// form edits the embedder's answers through `value` and keeps nothing itself; the
// embedder (the onboarding's about step, the profile's about-you sheet) decides when
// they are saved. The country is an English country name from ICU, chosen in a menu.
//
//   AboutYouForm(flow.about.binding(), Theme::surfaceColor())

#include <string>
#include <vector>

#include "platform/ui/view/views.h"
#include "stores/onboarding_state.h"

namespace quorvel {

View AboutYouForm(Binding<AboutAnswers> value, DynamicColor fieldFill);

// The 200 region codes the country menu offers, in table order.
const std::vector<std::string>& countryCodes();
// Their English names (the code itself where ICU has none), in the order of the
// device's collation; built once per process.
const std::vector<std::string>& countryNames();

}  // namespace quorvel
