#pragma once
// Three values of the device's onboarding: the progress and answers (`state`, JSON under
// "quorvel.onboarding.v1"), the session gate between the onboarding flow and the app
// (`session`, a plain flag under "quorvel.session.v1") and the account the local data
// belongs to (`owner`, a plain upper-case UUID text under "quorvel.owner.v1", which the
// widgets read). Every assignment writes; observers hear only of a difference.
// Main queue only.
//
//   OnboardingState state = onboarding.state();
//   state.invitedFriend = true;
//   onboarding.setState(state);

#include <optional>
#include <string>

#include "platform/observation/observed.h"
#include "stores/onboarding_state.h"

namespace quorvel {

class OnboardingStore final {
public:
  // Reads the three keys; a stored state that decodes is written back normalised.
  OnboardingStore();
  OnboardingStore(const OnboardingStore&) = delete;
  OnboardingStore& operator=(const OnboardingStore&) = delete;

  // Observed reads.
  const OnboardingState& state() const { return storedState.get(); }
  bool session() const { return storedSession.get(); }
  const std::optional<std::string>& owner() const { return storedOwner.get(); }

  void setState(OnboardingState state);
  void setSession(bool session);
  // No owner removes the key.
  void setOwner(std::optional<std::string> owner);

private:
  Observed<OnboardingState> storedState;
  Observed<bool> storedSession{false};
  Observed<std::optional<std::string>> storedOwner;
};

}  // namespace quorvel
