#pragma once
// The full-window flow that takes a person from the first launch to a usable planner:
// welcome, e-mail, the six-digit code, the school, a first name, the optional questions
// about themselves and a first timetable. The root view shows it while the onboarding
// store's session flag is false; it never dismisses itself: the app model sets the flag
// (a signed-in account that finished the onboarding before, or the flow's final save)
// and the root view shows the shell. A signed-in account that never finished it resumes
// at the school step. Reads the app model from the environment.
//
//   View gate = model.onboarding.session() ? AppShell() : OnboardingFlow();

#include "platform/ui/view/views.h"

namespace quorvel {

View OnboardingFlow();

}  // namespace quorvel
