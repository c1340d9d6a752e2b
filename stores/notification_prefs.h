#pragma once
// The user's notification switches: which local reminders are planned, which push
// categories the backend sends (mirrored there per user), and three switches that are
// stored and shown only. Stored under "quorvel.notifprefs.v1"; on reading, a missing
// or null key takes its default.

#include <array>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

struct NotificationPrefs {
  // The push categories; raw values are the backend's category names.
  enum class Push { friendRequest, friendAccepted, meetupInvite, meetupResponse, chat, classChange };
  static constexpr std::array<Push, 6> allPushCategories = {Push::friendRequest, Push::friendAccepted,
                                                            Push::meetupInvite,  Push::meetupResponse,
                                                            Push::chat,          Push::classChange};

  bool meetupReminders = true;
  bool examReminders = true;
  std::optional<bool> eventReminders;  // none: the profile's reminders switch decides
  bool friendRequests = true;
  bool friendAccepted = true;
  bool meetupInvites = true;
  bool meetupResponses = true;
  bool chat = true;
  bool classChanges = true;
  bool liveClasses = true;
  bool liveExams = true;
  bool liveMeetups = true;

  // The switch a push category governs.
  bool& pushSwitch(Push category);
  bool pushSwitch(Push category) const;

  friend bool operator==(const NotificationPrefs&, const NotificationPrefs&) = default;
};

std::string_view rawValue(NotificationPrefs::Push category);
// Exactly the six raw values, letter case included.
std::optional<NotificationPrefs::Push> pushCategory(std::string_view rawValue);

void to_json(nlohmann::ordered_json& value, const NotificationPrefs& prefs);
// A value of another kind than true, false or null under one of the twelve keys fails.
void from_json(const nlohmann::ordered_json& value, NotificationPrefs& prefs);

}  // namespace quorvel
