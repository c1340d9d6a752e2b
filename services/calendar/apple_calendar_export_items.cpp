/*
 * Gathers classes, events and meetups into one list of calendar entries. A class becomes a weekly
 * series that runs from today or the term's start, whichever is later, to the term's end, and
 * dates that the plan changes are recorded in it as exclusions or replaced instances. Events and
 * meetups become single entries that can be switched by key, while classes hang on one setting for
 * the whole schedule.
 */
#include "services/calendar/apple_calendar_export_items.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "model/clock_time.h"
#include "model/day_key.h"
#include "model/occurrences.h"
#include "platform/time/calendar.h"

namespace quorvel {

namespace {

constexpr int maximumExtraDays = 30;
constexpr double meetupDefaultSeconds = 3600;

// Lower-casing makes ids that differ only in case share one key: "event/" and "A1b" give
// "event/a1b". Overrides are looked up under this form. The cast is needed because tolower is
// undefined for negative values other than EOF.
std::string exportKey(const char* prefix, const std::string& id) {
  std::string key = prefix;
  for (const char character : id) key += static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  return key;
}

// The day at that many minutes after midnight; midnight itself when the calendar has no such time.
Date atMinutes(const Calendar& calendar, Date day, std::int64_t minutes) {
  return calendar.dateBySettingTime(static_cast<int>(minutes / 60), static_cast<int>(minutes % 60), 0, day)
      .value_or(day);
}

// An entry's own choice wins both ways: it can export one event while the general setting is off,
// or hold one back while it is on.
bool switchedOn(const AppleCalendarSettings& settings, const std::string& key) {
  const auto choice = settings.eventOverrides.find(key);
  return choice == settings.eventOverrides.end() ? settings.exportEvents : choice->second;
}

// The occurrence of `item` that the engine gives for `day`: none when the class does not
// take place then (skipped, cancelled, a day off); an optional class still takes place.
std::optional<Occurrence> classOccurrence(const ClassItem& item, Date day, const PlanSnapshot& plan) {
  for (Occurrence& occurrence : expandOccurrences(day, {item}, plan)) {
    // Only this class is passed in, but an occurrence with another base, or none, must not be
    // taken for it.
    if (!occurrence.base || occurrence.base->id != item.id) continue;
    if (occurrence.skipped && !(occurrence.reason && occurrence.reason->kind == SkipReason::Kind::optional))
      return std::nullopt;
    return std::move(occurrence);
  }
  return std::nullopt;
}

// Each weekly date of the series, from its first, as the planner shows it.
void addDayChanges(ExportItem& series, const ClassItem& item, Date first, Date termEnd, const PlanSnapshot& plan) {
  const Calendar calendar = Calendar::current();
  for (Date day = first; day <= termEnd; day = calendar.addingDays(7, day)) {
    // Built from the regular time even when the class is moved that day, because it names the date
    // of the series to exclude or replace.
    const Date weeklyStart = atMinutes(calendar, day, minutesSinceMidnight(item.start));
    const std::optional<Occurrence> occurrence = classOccurrence(item, day, plan);
    if (!occurrence) {
      series.excludedStarts.push_back(weeklyStart);
      continue;
    }
    const ClassItem& held = occurrence->item;
    // The weekly rule already covers an unchanged date. Time and room alone decide this; other
    // differences are not carried over.
    if (held.start == item.start && held.end == item.end && held.room == item.room) continue;
    const std::int64_t start = minutesSinceMidnight(held.start);
    const std::int64_t end = minutesSinceMidnight(held.end);
    if (start >= end) {
      series.excludedStarts.push_back(weeklyStart);
      continue;
    }
    series.instances.push_back({.original = weeklyStart,
                                .start = atMinutes(calendar, day, start),
                                .end = atMinutes(calendar, day, end),
                                .location = held.room});
  }
}

void addClasses(std::vector<ExportItem>& items, const std::vector<ClassItem>& classes, const PlanSnapshot& plan,
                Date today) {
  const Term& term = plan.term;
  // The days are compared as text, which relies on a format whose text order is the order of days.
  if (!term.start || !term.end || *term.end < *term.start) return;
  const std::optional<Date> termStart = dayFormatter().parse(*term.start);
  const std::optional<Date> termEnd = dayFormatter().parse(*term.end);
  if (!termStart || !termEnd) return;
  const Calendar calendar = Calendar::current();
  const Date anchor = std::max(today, *termStart);
  // The last second of the term's last day, so that a class held on that day still falls inside
  // the series.
  const Date weeklyUntil = calendar.addingDays(1, *termEnd) - 1.0;
  const int anchorIndex = (calendar.weekday(anchor) + 5) % 7;
  for (const ClassItem& item : classes) {
    const std::int64_t start = minutesSinceMidnight(item.start);
    const std::int64_t end = minutesSinceMidnight(item.end);
    if (start >= end) continue;
    // Days from the anchor to the class's weekday, with 7 added to keep the difference from going
    // negative. With an anchorIndex of 3, day 1 gives (1 - 3 + 7) % 7 = 5 and day 3 gives 0, the
    // anchor itself.
    const Date first = calendar.addingDays((item.day - anchorIndex + 7) % 7, anchor);
    if (first > *termEnd) continue;
    ExportItem series{.key = exportKey("class/", item.id),
                      .title = item.subject.empty() ? "Class" : item.subject,
                      .location = item.room,
                      .notes = item.type,
                      .start = atMinutes(calendar, first, start),
                      .end = atMinutes(calendar, first, end),
                      .weeklyUntil = weeklyUntil,
                      .termStart = *termStart};
    addDayChanges(series, item, first, *termEnd, plan);
    items.push_back(std::move(series));
  }
}

void addEvents(std::vector<ExportItem>& items, const AppleCalendarSettings& settings,
               const std::vector<CalendarEvent>& events, Date today) {
  const Calendar calendar = Calendar::current();
  for (const CalendarEvent& event : events) {
    if (event.status == "skipped" || event.status == "cancelled") continue;
    const std::string key = exportKey("event/", event.id);
    if (!switchedOn(settings, key)) continue;
    const std::optional<Date> startDay = dayFormatter().parse(event.date);
    if (!startDay) continue;
    // An end date before the start date is ignored, and the event counts as a single day.
    const std::string lastDay = event.endDate ? std::max(event.date, *event.endDate) : event.date;
    // Clock times have to run forward only within a single day: from 22:00 to 08:00 is fine when
    // the end falls on a later day. Longer events are limited by their number of extra days
    // instead.
    if (lastDay == event.date ? minutesSinceMidnight(event.start) >= minutesSinceMidnight(event.end)
                              : event.extraDays() > maximumExtraDays)
      continue;
    const Date end =
        atMinutes(calendar, dayFormatter().parse(lastDay).value_or(*startDay), minutesSinceMidnight(event.end));
    // Measured against the start of today, so an event that ended earlier today is still exported.
    if (end < today) continue;
    items.push_back({.key = key,
                     .title = event.title.empty() ? "Event" : event.title,
                     .location = event.room,
                     .start = atMinutes(calendar, *startDay, minutesSinceMidnight(event.start)),
                     .end = end});
  }
}

void addMeetups(std::vector<ExportItem>& items, const AppleCalendarSettings& settings,
                const std::vector<Meetup>& meetups, Date now) {
  for (const Meetup& meetup : meetups) {
    // Someone else's invitation counts only once accepted; one's own counts whatever the answer.
    if (!meetup.isMine && meetup.myStatus != MeetStatus::accepted) continue;
    if (meetup.startsAt < now) continue;
    const std::string key = exportKey("meetup/", meetup.id);
    if (!switchedOn(settings, key)) continue;
    std::string notes = meetup.isMine ? "Invitation you sent" : "Invitation from " + meetup.organizerName;
    if (!meetup.note.empty()) notes += "\n" + meetup.note;
    // Without an end time the entry lasts 3600 seconds, one hour from its start.
    items.push_back({.key = key,
                     .title = meetup.place.empty() ? "Meetup" : "Meetup \u00B7 " + meetup.place,
                     .location = meetup.place,
                     .notes = notes,
                     .start = meetup.startsAt,
                     .end = meetup.endsAt.value_or(meetup.startsAt + meetupDefaultSeconds)});
  }
}

}  // namespace

std::vector<ExportItem> appleCalendarExportItems(const AppleCalendarSettings& settings, const ExportSources& sources,
                                                 Date now) {
  const Date today = Calendar::current().startOfDay(now);
  std::vector<ExportItem> items;
  if (settings.exportSchedule) addClasses(items, sources.classes, sources.plan, today);
  addEvents(items, settings, sources.plan.events, today);
  // Takes `now`, not `today`: a meetup that has already begun is left out.
  addMeetups(items, settings, sources.meetups, now);
  return items;
}

}  // namespace quorvel
