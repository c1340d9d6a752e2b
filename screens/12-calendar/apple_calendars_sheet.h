#pragma once
// The device-calendar settings in the student's hands: `AppleCalendarsSheet`, where the
// student chooses which device calendars the app shows (the profile presents it), and
// `AppleCalendarToggle`, the per-item switch "Add to Apple Calendar" that the event
// sheet and the invitation sheet place with the item's export key ("event/<id>",
// "meetup/<id>"). Both read the app model from the environment.
//
//   AppleCalendarToggle("event/" + event.id)

#include <string>

#include "platform/ui/view/view.h"

namespace quorvel {

View AppleCalendarsSheet();

// Off without full access, whatever is stored; turning it on asks for access first.
View AppleCalendarToggle(std::string key);

}  // namespace quorvel
