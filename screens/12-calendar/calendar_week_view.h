#pragma once
// The calendar tab's "week" layout: a column per day under a row of day headers, an
// hour grid with its labels in a gutter, a card for every timed entry (colliding ones
// side by side), an all-day row for the entries without a time, and a tint and a time
// line on today's column. The hours fill the height the view is given, at least 46 pt
// each. Reads the app model's clock from the environment; taps only call back.
//
//   CalendarWeekView(weekDays, entriesOf, open, showDay, 44, 64)

#include <functional>
#include <vector>

#include "platform/ui/view/view.h"
#include "screens/12-calendar/calendar_entries.h"
#include "screens/12-calendar/day_timeline_layout.h"

namespace quorvel {

View CalendarWeekView(std::vector<Date> days, std::function<std::vector<DayEntry>(Date)> entries,
                      std::function<void(const DayEntry&)> onOpen, std::function<void(Date)> onPick, double gutter,
                      double headerHeight);

// Points per hour: the hours fill `height` below the header (and the all-day row when
// there is one), but never less than 46.
double weekHourHeight(double height, double headerHeight, bool hasUntimed, const HourRange& hours);

}  // namespace quorvel
