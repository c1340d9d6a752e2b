#pragma once
// The one frame of every onboarding step after the welcome page: a top bar with the back
// button (kept, empty, when there is none, so the heading never moves), the heading and
// its caption, the step's content and its footer. A page whose content scrolls by itself
// (the school list) gets no scroll view of its own and is clipped instead. The desktop
// layout has the measures; phones and tablets pin the footer under a scrolling body.
//
//   OnboardingPage{.title = "What should we call you?", .onBack = [flow] { flow.back(); },
//                  .content = nameField, .footer = continueButton}.body()

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/view/views.h"

namespace quorvel {

struct OnboardingPage {
  std::string title;
  std::optional<std::string> caption{};
  std::function<void()> onBack{};
  bool scrollsItself = false;
  // The e-mail and code steps set it; the desktop layout does not read it.
  bool macCentered = false;
  View content = views::EmptyView();
  View footer = views::EmptyView();

  View body() const;
};

}  // namespace quorvel
