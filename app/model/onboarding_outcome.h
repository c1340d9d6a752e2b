#pragma once
// What the onboarding flow hands over when it finishes (also called `OnboardingResult`):
// the name (trimmed), the school e-mail (trimmed, lower case; may be empty), the
// about-you answers or the choice to skip them, and the classes read from the timetable
// photo (those that need a check are flagged; empty when the photo was skipped).

#include <string>
#include <vector>

#include "model/class_item.h"
#include "stores/onboarding_state.h"

namespace quorvel {

struct OnboardingOutcome {
  std::string name;
  std::string email;
  AboutAnswers about;
  bool aboutSkipped = false;
  std::vector<ClassItem> classes;
};

}  // namespace quorvel
