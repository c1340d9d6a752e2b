#pragma once
// The calendar tab's full-month layout: a Monday-first grid of day cells that fills the
// space it is given. Each cell marks today and the selected day, stacks the day's entries
// as chips as far as its height allows, sums up the rest as "+N", and shows the warning
// triangle when timed entries overlap. A tap on a day cell hands the day to `onPick`.
//
//   CalendarFullMonth(firstOfMonth, todayStart, selected, entriesOf, showDay)

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/view/view.h"
#include "screens/12-calendar/calendar_entries.h"

namespace quorvel {

View CalendarFullMonth(Date month, Date today, Date selected, std::function<std::vector<DayEntry>(Date)> entries,
                       std::function<void(Date)> onPick);

// The grid positions in reading order: empty cells before day 1 (Monday first) and after
// the last day, to whole weeks. `month` is the first day of the month.
std::vector<std::optional<Date>> fullMonthCells(Date month);

// The entries Monday-first month grids leave empty before day 1, from the calendar
// weekday of the first day (1 = Sunday ... 7 = Saturday).
inline int leadingBlankDays(int weekday) { return (weekday + 5) % 7; }

struct ChipLimit {
  std::size_t shown = 0;
  bool more = false;
  friend bool operator==(const ChipLimit&, const ChipLimit&) = default;
};

// How many of `count` entries a row `rowHeight` tall shows as chips; with `more` the
// overflow line takes the last chip's place.
ChipLimit chipLimit(double rowHeight, std::size_t count);

}  // namespace quorvel
