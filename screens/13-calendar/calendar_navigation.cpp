/*
 * Works out where the calendar stands and where each move takes it, as functions from a position
 * and today's date to a new position, a title or a yes or no. Absent fields are resolved in
 * selectedDay and shownMonth, and the titles, week days and steps build on those two. The day and
 * week layouts are led by the selected day and the others mostly by the shown month, so a move
 * changes the leading field and switchedKind carries one over to the other. The layout kind is the
 * one thing kept between launches, in the standard defaults; no other state is written.
 */
#include "screens/13-calendar/calendar_navigation.h"

#include "platform/defaults/defaults.h"
#include "platform/time/calendar.h"
#include "platform/time/date_format.h"

namespace quorvel {
namespace {

constexpr std::string_view kindKey = "calendarViewKind";

// The year counts too, so March 2024 and March 2025 are different months.
bool sameMonth(const Calendar& calendar, Date first, Date second) {
  const DateComponents a = calendar.components(first);
  const DateComponents b = calendar.components(second);
  return a.year == b.year && a.month == b.month;
}

int yearOf(const Calendar& calendar, Date date) { return calendar.components(date).year; }

// A skeleton names the fields to show, while the locale decides their order and punctuation:
// "EEEEdMMMM" can give "Wednesday, March 12".
std::string formatted(std::string_view skeleton, Date date) { return DateFormat::skeleton(skeleton).format(date); }

}  // namespace

CalendarViewKind storedCalendarViewKind() {
  const std::optional<std::string> stored = Defaults::standard().string(kindKey);
  return stored ? calendarViewKindFromRawValue(*stored).value_or(CalendarViewKind::month) : CalendarViewKind::month;
}

void storeCalendarViewKind(CalendarViewKind kind) {
  Defaults::standard().setString(kindKey, std::string(rawValue(kind)));
}

Date monthStart(Date day) {
  const Calendar calendar = Calendar::current();
  const DateComponents parts = calendar.components(day);
  return calendar.date(parts.year, parts.month, 1).value_or(day);
}

Date selectedDay(const CalendarPosition& position, Date today) { return position.selected.value_or(today); }

Date shownMonth(const CalendarPosition& position, Date today) { return position.month.value_or(monthStart(today)); }

std::vector<Date> weekDays(const CalendarPosition& position, Date today) {
  const Calendar calendar = Calendar::current();
  const Date day = selectedDay(position, today);
  // Days since Monday, with weekdays numbered from Sunday as 1. Monday gives (2 + 5) % 7 = 0,
  // Wednesday (4 + 5) % 7 = 2 and Sunday (1 + 5) % 7 = 6, so a Sunday closes its week instead of
  // opening one.
  const int offset = (calendar.weekday(day) + 5) % 7;
  const Date weekStart = calendar.addingDays(-offset, day);
  std::vector<Date> days;
  for (int index = 0; index < 7; ++index) days.push_back(calendar.addingDays(index, weekStart));
  return days;
}

std::string periodTitle(const CalendarPosition& position, Date today) {
  const Calendar calendar = Calendar::current();
  const Date month = shownMonth(position, today);
  const Date day = selectedDay(position, today);
  switch (position.kind) {
    case CalendarViewKind::year: return formatted("y", month);
    case CalendarViewKind::week: {
      const std::vector<Date> days = weekDays(position, today);
      const Date first = days.front();
      const Date last = days.back();
      // The first day names its month only when the week crosses into another one, and the year is
      // taken from the last day: "Dec 29 – Jan 4 2026", but "5 – Jan 11 2026".
      return formatted(sameMonth(calendar, first, last) ? "d" : "dMMM", first) + " – " + formatted("dMMM", last) + " " +
             formatted("y", last);
    }
    case CalendarViewKind::day:
      return formatted(yearOf(calendar, day) == yearOf(calendar, today) ? "EEEEdMMMM" : "EEEEdMMMMy", day);
    case CalendarViewKind::list:
      return formatted(yearOf(calendar, month) == yearOf(calendar, today) ? "MMMM" : "MMMMy", month);
    case CalendarViewKind::month:
    case CalendarViewKind::full: return formatted("MMMMy", month);
  }
  return {};
}

bool isAwayFromToday(const CalendarPosition& position, Date today) {
  const Calendar calendar = Calendar::current();
  const Date month = shownMonth(position, today);
  const Date day = selectedDay(position, today);
  switch (position.kind) {
    // The month layout also has a selected day, so another day of the current month already counts
    // as away. The full month and the list below look at the month alone.
    case CalendarViewKind::month: return !sameMonth(calendar, month, today) || !calendar.isSameDay(day, today);
    case CalendarViewKind::full:
    case CalendarViewKind::list: return !sameMonth(calendar, month, today);
    case CalendarViewKind::day: return !calendar.isSameDay(day, today);
    case CalendarViewKind::week:
      // The device calendar's week, which follows the locale's first weekday.
      return calendar.weekOfYear(day) != calendar.weekOfYear(today) ||
             calendar.yearForWeekOfYear(day) != calendar.yearForWeekOfYear(today);
    case CalendarViewKind::year: return yearOf(calendar, month) != yearOf(calendar, today);
  }
  return false;
}

CalendarPosition stepped(CalendarPosition position, Date today, int count) {
  const Calendar calendar = Calendar::current();
  switch (position.kind) {
    case CalendarViewKind::day:
    case CalendarViewKind::week: {
      const Date day = calendar.addingDays(position.kind == CalendarViewKind::week ? 7 * count : count,
                                           selectedDay(position, today));
      // The month follows the day, so a step from January 31 to February 1 also moves the shown
      // month to February.
      position.selected = day;
      position.month = monthStart(day);
      break;
    }
    case CalendarViewKind::month:
    case CalendarViewKind::full:
    // Moves the month and leaves the selected day behind. With no month set, counting starts from
    // the first of the current month, so there is no 31st to fit into a shorter month.
    case CalendarViewKind::list: position.month = calendar.addingMonths(count, shownMonth(position, today)); break;
    case CalendarViewKind::year: position.month = calendar.addingYears(count, shownMonth(position, today)); break;
  }
  return position;
}

CalendarPosition switchedKind(CalendarPosition position, Date today, CalendarViewKind kind) {
  // Returned untouched, so absent fields stay absent and go on following the clock.
  if (kind == position.kind) return position;
  const Calendar calendar = Calendar::current();
  if (kind != CalendarViewKind::day) {
    // The day and week layouts are led by the selected day, so the month to show next is taken
    // from it, even when `month` still holds another one.
    if (position.kind == CalendarViewKind::day || position.kind == CalendarViewKind::week)
      position.month = monthStart(selectedDay(position, today));
  } else {
    const Date month = shownMonth(position, today);
    // False as well when no day was chosen. The day layout then opens on today if the shown month
    // is the current one, and otherwise on the first of that month.
    const bool keepsSelection = position.selected && sameMonth(calendar, *position.selected, month);
    if (!keepsSelection) {
      const Date day = sameMonth(calendar, month, today) ? today : month;
      position.selected = day;
      position.month = monthStart(day);
    }
  }
  position.kind = kind;
  return position;
}

CalendarPosition shown(CalendarPosition position, Date day, CalendarViewKind kind) {
  position.selected = day;
  position.month = monthStart(day);
  position.kind = kind;
  return position;
}

CalendarPosition wentToToday(CalendarPosition position, Date today) {
  position.selected = today;
  // With the month cleared, shownMonth derives it again from the today it is given.
  position.month = std::nullopt;
  return position;
}

CalendarPosition focused(CalendarPosition position, Date day) {
  const Calendar calendar = Calendar::current();
  const DateComponents parts = calendar.components(day);
  position.selected = day;
  position.month = calendar.date(parts.year, parts.month, 1);
  return position;
}

const CalendarKindInfo& kindInfo(CalendarViewKind kind) {
  // Indexed by the enum's numeric value, so the rows must keep the order of CalendarViewKind and a
  // new kind needs its row at the matching place. The table is static because callers receive a
  // reference into it.
  static const CalendarKindInfo infos[] = {
      {"Month", "calendar", "month"},
      {"Full month", "square.grid.3x3.fill", "month"},
      {"Day", "calendar.day.timeline.left", "day"},
      {"List", "list.bullet", "month"},
      {"Week", "rectangle.split.3x1", "week"},
      {"Year", "square.grid.3x3", "year"},
  };
  return infos[static_cast<int>(kind)];
}

}  // namespace quorvel
