#pragma once
// The user's progress through onboarding and the small flags the getting-started
// screens keep, with the optional about-you answers. Stored as JSON under
// "quorvel.onboarding.v1": the required flags and "about" (an object, possibly empty)
// are always written, the optional fields only when set.

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

struct AboutAnswers {
  std::optional<std::string> study;
  std::optional<std::string> country;  // the English name of the country
  std::optional<std::string> source;
  std::optional<std::string> sourceOther;
  std::optional<std::string> gender;

  friend bool operator==(const AboutAnswers&, const AboutAnswers&) = default;
};

struct OnboardingState {
  // The user's choice to show or hide the Student Kit card.
  enum class KitOverride { visible, hidden };

  bool aboutSkipped = false;
  bool checklistDismissed = false;
  std::optional<bool> tutorialCollapsed;
  std::optional<bool> invitedFriend;
  bool notifPending = false;
  AboutAnswers about;
  bool liveUpdates = false;
  bool kitDismissed = false;
  std::optional<KitOverride> kitOverride;
  bool cardSeen = false;
  bool aboutSeen = false;
  std::optional<std::string> schoolSlug;
  std::optional<bool> schoolVerified;

  friend bool operator==(const OnboardingState&, const OnboardingState&) = default;
};

void to_json(nlohmann::ordered_json& value, const AboutAnswers& answers);
void from_json(const nlohmann::ordered_json& value, AboutAnswers& answers);
void to_json(nlohmann::ordered_json& value, OnboardingState::KitOverride kitOverride);
void to_json(nlohmann::ordered_json& value, const OnboardingState& state);
void from_json(const nlohmann::ordered_json& value, OnboardingState& state);

}  // namespace quorvel
