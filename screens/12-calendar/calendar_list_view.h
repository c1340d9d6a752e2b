#pragma once
// The calendar tab's list layout: one month as day sections (a date badge beside a card
// of the day's entries as tappable rows). Only days with entries, and today, are
// listed; showing the month that holds today scrolls to the first day from today on
// that has entries (or to today).
//
//   CalendarListView(firstOfMonth, todayStart, entriesOf, filter != CalendarFilter{}, open)

#include <functional>
#include <vector>

#include "platform/ui/view/view.h"
#include "screens/12-calendar/calendar_entries.h"

namespace quorvel {

View CalendarListView(Date month, Date today, std::function<std::vector<DayEntry>(Date)> entries, bool filtered,
                      std::function<void(const DayEntry&)> onOpen);

struct ListedDay {
  Date date;
  std::vector<DayEntry> list;  // sorted
};

// The days of `month`'s month that have entries, and today.
std::vector<ListedDay> listedDays(Date month, Date today, const std::function<std::vector<DayEntry>(Date)>& entries);

// The day key of the section to scroll to, none when `month` does not hold today.
std::optional<std::string> listScrollTarget(Date month, Date today, const std::vector<ListedDay>& days);

}  // namespace quorvel
