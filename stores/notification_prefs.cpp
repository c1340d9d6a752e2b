/*
 * Converts the notification preferences to and from JSON and finds the switch that belongs to a
 * push category. Reading fills a local object through a table of keys and member pointers, then
 * replaces the caller's object in one step. Push categories have raw texts of their own, kept
 * apart from the JSON keys: "friend_request" against "friendRequests".
 */
#include "stores/notification_prefs.h"

#include "model/json_fields.h"

namespace quorvel {

namespace {

// Indexed by the value of Push, so the order here must be that of the enum.
constexpr std::array<std::string_view, 6> pushRawValues = {
    "friend_request", "friend_accepted", "meetup_invite", "meetup_response", "chat", "class_change"};

// The eleven switches that are never absent, with their keys.
std::array<std::pair<std::string_view, bool*>, 11> requiredSwitches(NotificationPrefs& prefs) {
  // The pointers lead into prefs, so the table must not outlive it. eventReminders is not listed
  // because it may be absent.
  return {{
      {"meetupReminders", &prefs.meetupReminders},
      {"examReminders", &prefs.examReminders},
      {"friendRequests", &prefs.friendRequests},
      {"friendAccepted", &prefs.friendAccepted},
      {"meetupInvites", &prefs.meetupInvites},
      {"meetupResponses", &prefs.meetupResponses},
      {"chat", &prefs.chat},
      {"classChanges", &prefs.classChanges},
      {"liveClasses", &prefs.liveClasses},
      {"liveExams", &prefs.liveExams},
      {"liveMeetups", &prefs.liveMeetups},
  }};
}

}  // namespace

bool& NotificationPrefs::pushSwitch(Push category) {
  switch (category) {
    case Push::friendRequest: return friendRequests;
    case Push::friendAccepted: return friendAccepted;
    case Push::meetupInvite: return meetupInvites;
    case Push::meetupResponse: return meetupResponses;
    case Push::chat: return chat;
    case Push::classChange: return classChanges;
  }
  return chat;
}

bool NotificationPrefs::pushSwitch(Push category) const {
  // Shares the lookup above; the reference it returns is only read, never written through.
  return const_cast<NotificationPrefs&>(*this).pushSwitch(category);
}

std::string_view rawValue(NotificationPrefs::Push category) {
  return pushRawValues[static_cast<std::size_t>(category)];
}

std::optional<NotificationPrefs::Push> pushCategory(std::string_view raw) {
  for (NotificationPrefs::Push category : NotificationPrefs::allPushCategories)
    if (rawValue(category) == raw) return category;
  return std::nullopt;
}

void to_json(nlohmann::ordered_json& value, const NotificationPrefs& prefs) {
  value = nlohmann::ordered_json{{"meetupReminders", prefs.meetupReminders}, {"examReminders", prefs.examReminders}};
  // Left out when unset, which keeps "unset" distinct from "off" after a reload.
  json::putIfPresent(value, "eventReminders", prefs.eventReminders);
  value["friendRequests"] = prefs.friendRequests;
  value["friendAccepted"] = prefs.friendAccepted;
  value["meetupInvites"] = prefs.meetupInvites;
  value["meetupResponses"] = prefs.meetupResponses;
  value["chat"] = prefs.chat;
  value["classChanges"] = prefs.classChanges;
  value["liveClasses"] = prefs.liveClasses;
  value["liveExams"] = prefs.liveExams;
  value["liveMeetups"] = prefs.liveMeetups;
}

void from_json(const nlohmann::ordered_json& value, NotificationPrefs& prefs) {
  json::requireObject(value, "the notification preferences");
  NotificationPrefs read;
  // A missing switch counts as on: reading {"chat": false} turns chat off and leaves the other ten
  // on.
  for (const auto& [key, field] : requiredSwitches(read)) *field = json::optionalBoolean(value, key).value_or(true);
  read.eventReminders = json::optionalBoolean(value, "eventReminders");
  prefs = read;
}

}  // namespace quorvel
