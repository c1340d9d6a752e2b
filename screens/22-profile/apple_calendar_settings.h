#pragma once
// The rows of the profile's "Apple Calendar" section: showing the device calendar's
// events, and adding the student's events and meetups and the weekly timetable to the
// app's own device calendar. A switch shows on only with full calendar access (and,
// for the timetable, a complete term); turning one on asks for access first. The
// stored settings survive a withdrawn access.
//
//   InsetGroup(AppleCalendarSettings(model, choosingCalendars))

#include "app/model/app_model.h"
#include "model/term.h"
#include "platform/ui/view/views.h"

namespace quorvel {

// Both days set and the last not before the first (as day-key texts).
bool scheduleDatesComplete(const Term& term);

Views AppleCalendarSettingsRows(AppModel& model, Binding<bool> choosingCalendars);

}  // namespace quorvel
