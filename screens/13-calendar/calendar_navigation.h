#pragma once
// Where the calendar tab stands: the chosen day, the shown month and the layout, and
// every move between periods (previous and next, back to today, another layout, a day
// picked in a view or asked for by the app model). Absent `selected` means today and
// absent `month` the current month, so both follow the app clock until the student
// moves. Pure values: the screen keeps them in its state and hands in today.
//
//   CalendarPosition position{.kind = CalendarViewKind::week};
//   position = stepped(position, today, +1);
//   std::string title = periodTitle(position, today);

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "screens/12-calendar/calendar_entries.h"

namespace quorvel {

struct CalendarPosition {
  std::optional<Date> selected;
  std::optional<Date> month;
  CalendarViewKind kind = CalendarViewKind::month;
  friend bool operator==(const CalendarPosition&, const CalendarPosition&) = default;
};

// The kind stored under "calendarViewKind" in the standard defaults; `month` for anything else.
CalendarViewKind storedCalendarViewKind();
void storeCalendarViewKind(CalendarViewKind kind);

// The first day of the month of `day` (`day` itself when that cannot be formed).
Date monthStart(Date day);

Date selectedDay(const CalendarPosition& position, Date today);
Date shownMonth(const CalendarPosition& position, Date today);
// Monday to Sunday of the selected day's week, whatever weekday the locale starts on.
std::vector<Date> weekDays(const CalendarPosition& position, Date today);

std::string periodTitle(const CalendarPosition& position, Date today);
bool isAwayFromToday(const CalendarPosition& position, Date today);

// One period back (−1) or forward (+1): a day, seven days, a month or a year by kind.
CalendarPosition stepped(CalendarPosition position, Date today, int count);
// Another layout, keeping the day or the month in view.
CalendarPosition switchedKind(CalendarPosition position, Date today, CalendarViewKind kind);
// `day` selected and shown in `kind`.
CalendarPosition shown(CalendarPosition position, Date day, CalendarViewKind kind);
CalendarPosition wentToToday(CalendarPosition position, Date today);
// The day the app model asked for, selected with its month; the kind stays.
CalendarPosition focused(CalendarPosition position, Date day);

struct CalendarKindInfo {
  std::string title;
  std::string symbol;
  std::string unit;  // of previous and next
};
const CalendarKindInfo& kindInfo(CalendarViewKind kind);

}  // namespace quorvel
