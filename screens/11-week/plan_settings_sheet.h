#pragma once
// The first and last day of the weekly timetable (the term) and the stretches of days
// without class. Every change is stored the moment it is made; there is no save step,
// and closing drops only the unfinished add form. The sheet of `AppSheet::planSettings`;
// the app model comes from the environment.
//
//   PlanSettingsSheet()

#include <string>

#include "model/day_off_range.h"
#include "platform/ui/view/views.h"

namespace quorvel {

View PlanSettingsSheet();

// "Mar 10" or "Mar 10 – Mar 14" in the user's locale; empty when a day is no day key.
std::string rangeDateText(const DayOffRange& range);

}  // namespace quorvel
