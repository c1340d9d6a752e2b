#pragma once
// The signed-in user's local profile, stored under "quorvel.profile.v1"; the widgets
// read "name", "accent" and "customAccent" from it. The seven required keys are always
// written, "customAccent" and "reminderDefaults" only when set.

#include <array>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "model/reminder_defaults.h"
#include "stores/accent_id.h"

namespace quorvel {

struct ProfileRow;

struct Profile {
  // The single default lead, stored as "10", "30" or "60".
  enum class ReminderLead { ten, thirty, sixty };
  static constexpr std::array<ReminderLead, 3> allReminderLeads = {ReminderLead::ten, ReminderLead::thirty,
                                                                   ReminderLead::sixty};
  static int minutes(ReminderLead lead);

  // Takes the account's values: an empty or missing name keeps this one, an unknown
  // accent is coral and an unknown lead is ten minutes.
  void applyRow(const ProfileRow& row);

  std::string name;
  std::string email;
  AccentID accent = AccentID::coral;
  std::optional<std::string> customAccent;  // a colour text, handed to the theme as it is
  bool reminders = true;
  ReminderLead reminderLead = ReminderLead::ten;
  std::optional<ReminderDefaults> reminderDefaults;
  bool showOffers = true;
  bool outsideEurozone = false;

  friend bool operator==(const Profile&, const Profile&) = default;
};

// The profile's reminder defaults, or those its single lead stands for: that lead for
// classes, events and meetups, a day and an hour before exams. The profile screens call
// them the effective reminder defaults.
ReminderDefaults reminderDefaultsOf(const Profile& profile);

void to_json(nlohmann::ordered_json& value, const Profile& profile);
void from_json(const nlohmann::ordered_json& value, Profile& profile);

}  // namespace quorvel
