#pragma once
// The rows and bodies of the profile, the onboarding answers and the avatar path, with
// their JSON exactly as the backend's `profiles` and `onboarding_answers` tables carry it.

#include <optional>
#include <string>

#include "model/json_value.h"
#include "model/reminder_defaults.h"

namespace quorvel {

struct ProfileRow {
  struct University {
    std::string slug;
    std::string name;
    friend bool operator==(const University&, const University&) = default;
  };

  std::string id;
  std::string email;
  std::optional<std::string> name;
  std::optional<std::string> universityId;
  std::string accent;
  std::optional<std::string> customAccent;
  bool reminders = false;
  std::string reminderLead;
  std::optional<ReminderDefaults> reminderDefaults;
  bool showOffers = false;
  bool outsideEurozone = false;
  bool liveUpdates = false;
  std::string shareMode;
  bool paused = false;
  bool sameClassAlert = false;
  std::optional<std::string> avatarPath;
  std::optional<std::string> onboardingCompletedAt;
  std::optional<std::string> universityVerifiedAt;
  std::optional<University> universities;

  friend bool operator==(const ProfileRow&, const ProfileRow&) = default;
};

ProfileRow decodeProfileRow(const json::Json& row);

// Every key is written; no custom accent is written as null, which clears it.
struct ProfileUpdate {
  std::string name;
  std::string accent;
  std::optional<std::string> customAccent;
  bool reminders = false;
  std::string reminderLead;
  ReminderDefaults reminderDefaults;
  bool showOffers = false;
  bool outsideEurozone = false;
};

json::Json encode(const ProfileUpdate& update);

struct OnboardingCompletion {
  std::string name;
  bool outsideEurozone = false;
  // ISO 8601 in UTC with whole seconds and "Z".
  std::string onboardingCompletedAt;
};

json::Json encode(const OnboardingCompletion& completion);

struct AvatarUpdate {
  std::optional<std::string> avatarPath;
};

json::Json encode(const AvatarUpdate& update);

struct AnswersRow {
  std::string userId;
  std::optional<std::string> study;
  std::optional<std::string> country;
  std::optional<std::string> source;
  std::optional<std::string> sourceOther;
  std::optional<std::string> gender;
  bool skipped = false;

  friend bool operator==(const AnswersRow&, const AnswersRow&) = default;
};

json::Json encode(const AnswersRow& answers);
AnswersRow decodeAnswersRow(const json::Json& row);

}  // namespace quorvel
