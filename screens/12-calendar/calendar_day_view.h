#pragma once
// The calendar tab's "day" layout: one day from top to bottom, with a warning banner
// when entries collide, the entries without a time as rows, and a scrolling hour grid
// with a tappable card for every timed entry (overlapping ones side by side) and the
// current-time marker on today. Reads the app model's clock from the environment; a tap
// only calls `onOpen`.
//
//   CalendarDayView(day, dayEntries(model, day, filter), filter != CalendarFilter{}, open)

#include <functional>
#include <vector>

#include "platform/ui/view/view.h"
#include "screens/12-calendar/calendar_entries.h"

namespace quorvel {

View CalendarDayView(Date day, std::vector<DayEntry> entries, bool filtered,
                     std::function<void(const DayEntry&)> onOpen, double hourPx = 64, double minCard = 36);

}  // namespace quorvel
