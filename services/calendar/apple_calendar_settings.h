#pragma once
// The student's device-calendar choices: whether its events show in the planner and
// which calendars do, and what of the planner is exported into it. Stored under
// "quorvel.applecal.v1"; a stored value that lacks any of the six keys, or holds one
// of the wrong type, reads as the default (everything off, no choices).

#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

struct AppleCalendarSettings {
  bool showApple = false;
  std::map<std::string, bool> calendarChoices{};  // by calendar identifier
  bool exportEvents = false;
  bool exportSchedule = false;
  std::map<std::string, bool> eventOverrides{};  // by export key ("event/…", "meetup/…")
  bool bannerDismissed = false;
  friend bool operator==(const AppleCalendarSettings&, const AppleCalendarSettings&) = default;
};

void to_json(nlohmann::ordered_json& value, const AppleCalendarSettings& settings);
void from_json(const nlohmann::ordered_json& value, AppleCalendarSettings& settings);

}  // namespace quorvel
