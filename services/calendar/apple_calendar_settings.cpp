/*
 * Converts the settings to and from one JSON object, whose six keys must be spelled alike in both
 * directions.
 */
#include "services/calendar/apple_calendar_settings.h"

#include "platform/foundation/json.h"

namespace quorvel {

void to_json(nlohmann::ordered_json& value, const AppleCalendarSettings& settings) {
  // The ordered JSON type keeps the keys in the order written here, so equal settings give equal
  // text.
  value = nlohmann::ordered_json{
      {"showApple", settings.showApple},           {"calendarChoices", settings.calendarChoices},
      {"exportEvents", settings.exportEvents},     {"exportSchedule", settings.exportSchedule},
      {"eventOverrides", settings.eventOverrides}, {"bannerDismissed", settings.bannerDismissed}};
}

// `at` and `get` throw on a missing key or a wrong type, which the loader reads as no value.
void from_json(const nlohmann::ordered_json& value, AppleCalendarSettings& settings) {
  // The new value is complete before it is assigned, so a throw leaves `settings` as it was. A key
  // added here makes objects stored without it unreadable, while unknown keys are ignored.
  settings = AppleCalendarSettings{.showApple = value.at("showApple").get<bool>(),
                                   .calendarChoices = value.at("calendarChoices").get<std::map<std::string, bool>>(),
                                   .exportEvents = value.at("exportEvents").get<bool>(),
                                   .exportSchedule = value.at("exportSchedule").get<bool>(),
                                   .eventOverrides = value.at("eventOverrides").get<std::map<std::string, bool>>(),
                                   .bannerDismissed = value.at("bannerDismissed").get<bool>()};
}

}  // namespace quorvel
