#pragma once
// The calendar's shared vocabulary: the layouts the calendar tab can show, the filter the
// student sets for it, and `DayEntry`, one item of one day as every calendar view draws
// it. The calendar screen builds a day's entries (filtered while building) and hands
// them to the views, which sort them with `sortDayEntries` before drawing.
//
//   CalendarFilter filter = CalendarFilter::load();
//   std::vector<DayEntry> entries = dayEntries(model, day, filter);
//   sortDayEntries(entries);

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/exam.h"
#include "model/occurrence.h"
#include "model/plan_snapshot.h"
#include "platform/graphics/color.h"
#include "screens/10-today/today_texts.h"
#include "services/calendar/apple_calendar_service.h"
#include "stores/meetup.h"

namespace quorvel {

class AppModel;

enum class CalendarViewKind { month, full, day, list, week, year };

inline constexpr CalendarViewKind allCalendarViewKinds[] = {
    CalendarViewKind::month, CalendarViewKind::full, CalendarViewKind::day,
    CalendarViewKind::list,  CalendarViewKind::week, CalendarViewKind::year,
};

std::string_view rawValue(CalendarViewKind kind);
// Case-sensitive; none for any other text.
std::optional<CalendarViewKind> calendarViewKindFromRawValue(std::string_view text);

// What the calendar tab shows: five sources and two hide options. Kept as JSON in the
// standard (per-app) defaults under "calendarFilter", outside the shared suite.
struct CalendarFilter {
  bool classes = true;
  bool events = true;
  bool exams = true;
  bool meetups = true;
  bool apple = true;
  bool hideCancelled = false;
  bool hideNotGoing = false;

  // Anything but seven Booleans stored gives the default filter.
  static CalendarFilter load();
  static void save(const CalendarFilter& filter);
  friend bool operator==(const CalendarFilter&, const CalendarFilter&) = default;
};

struct DayEntry {
  enum class Kind { lesson, event, exam, meetup, apple, dayOff };
  // The record the entry was made from, in the order own, apple, exam, meetup.
  using Source = std::variant<Occurrence, ExternalEvent, Exam, Meetup>;

  std::string id;
  Source source;
  Kind kind = Kind::lesson;
  std::string title;
  std::string detail;
  DynamicColor color = Color::clear();
  int startMin = -1;  // negative: no time of day, shown as all-day
  int endMin = -1;
  bool off = false;
  std::optional<std::string> tag;
  std::optional<std::string> timeText;

  // `timeText` when present, "All day" without a time, else "09:00–10:30".
  std::string timeLabel() const;

  friend bool operator==(const DayEntry&, const DayEntry&) = default;
};

// A day as accessibility speaks it: full weekday, day number and full month, no year
// ("Monday, March 3").
std::string spokenDayText(Date day);

// The system symbol of each kind in the entry rows.
std::string_view kindSymbol(DayEntry::Kind kind);

// In place, stable: start minute, then end minute, then title (plain code-point order).
void sortDayEntries(std::vector<DayEntry>& entries);

// Everything one day holds, before the filter.
struct DaySources {
  std::vector<Occurrence> occurrences;
  std::vector<Exam> exams;
  std::vector<Meetup> meetups;
  std::vector<ExternalEvent> external;
};

// The day's entries in build order (the day-off entry, occurrences, exams, meetups,
// device-calendar events), reduced by `filter`; not sorted. `examColor` colours an exam
// by its matched class subject.
std::vector<DayEntry> buildDayEntries(Date day, const DaySources& sources, const CalendarFilter& filter,
                                      const std::function<DynamicColor(const std::optional<std::string>&)>& examColor);

// How many entries `buildDayEntries` makes of the same day, without making them.
std::size_t countDayEntries(const DaySources& sources, const CalendarFilter& filter);

// The day's class and event occurrences that `filter` lets through, in the engine's order.
std::vector<Occurrence> calendarOccurrences(const AppModel& model, Date day, const CalendarFilter& filter);

// The short status of an occurrence ("Cancelled", "Changed", "Until Fri 17:00", ...);
// none for an ordinary class.
std::optional<std::string> statusText(const Occurrence& occurrence);

// The same from the model's planner, exams, meetups and device calendar.
std::vector<DayEntry> dayEntries(const AppModel& model, Date day, const CalendarFilter& filter);
// The same with the planner's overrides, events and days off as `plan` holds them: a view that
// loads many days (a year has 365) takes one snapshot of the plan for all of them.
std::vector<DayEntry> dayEntries(const AppModel& model, Date day, const CalendarFilter& filter,
                                 const PlanSnapshot& plan);
// The number of those entries, as the year view's heat map counts a day: the sources the
// filter leaves out are not read, and no entry is made.
std::size_t dayEntryCount(const AppModel& model, Date day, const CalendarFilter& filter, const PlanSnapshot& plan);

}  // namespace quorvel
