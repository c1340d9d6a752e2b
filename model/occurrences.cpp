/*
 * Expands one date into the classes and events that take place on it. The date becomes a day key
 * and a weekday in the device's calendar; classes are matched by weekday and only within the term,
 * events by their range of days whether or not the term covers them. Skipped occurrences stay in
 * the list, marked with a reason. Classes are added before events, and the stable sort at the end
 * keeps that order among equal start times.
 */
#include "model/occurrences.h"

#include <algorithm>
#include <utility>

#include "model/clock_time.h"
#include "model/day_key.h"
#include "model/weekday.h"
#include "platform/text/case_mapping.h"
#include "platform/time/calendar.h"
#include "platform/time/device_settings.h"

namespace quorvel {

namespace {

// The device's calendar, made once per thread and again after the device's zone or
// locale changed: making one costs more than expanding a whole day.
const Calendar& deviceCalendar() {
  // The generation is read before the calendar is made, here and in the refresh below. If the
  // settings change in between, the stored number is the older one and the next call makes the
  // calendar again.
  thread_local std::uint64_t generation = deviceSettingsGeneration();
  thread_local Calendar calendar = Calendar::current();
  if (const std::uint64_t current = deviceSettingsGeneration(); current != generation) {
    calendar = Calendar::current();
    generation = current;
  }
  return calendar;
}

// Both ends belong to the term, and a missing one leaves that side open. Day keys such as
// "2025-03-10" compare as text in date order.
bool isInTerm(const Term& term, const std::string& dayKey) {
  if (term.start && dayKey < *term.start) return false;
  if (term.end && *term.end < dayKey) return false;
  return true;
}

// Applies the day off, the override or the class's own default to an occurrence made
// from the class as stored.
void applyDay(Occurrence& occurrence, const DayOffRange* dayOff, const ClassOverride* change) {
  // A day off outranks any change, and a change outranks the class's default.
  if (dayOff) {
    occurrence.skipped = true;
    occurrence.reason = SkipReason::dayOff(dayOff->label);
  } else if (change) {
    // Returning here also bypasses skipByDefault, so a class skipped by default counts as attended
    // that day.
    if (change->kind == "attending") return;
    if (change->kind == "skipped") {
      occurrence.skipped = true;
      occurrence.reason = SkipReason::skipped();
    } else if (change->kind == "cancelled") {
      occurrence.skipped = true;
      occurrence.reason = SkipReason::cancelled();
    } else {
      // Any other kind is taken as changed details: members left out keep the stored value, and
      // `base` is not touched.
      if (change->start) occurrence.item.start = *change->start;
      if (change->end) occurrence.item.end = *change->end;
      if (change->room) occurrence.item.room = *change->room;
      occurrence.modified = true;
    }
  } else if (occurrence.base->skipByDefault) {
    occurrence.skipped = true;
    occurrence.reason = SkipReason::optional();
  }
}

// The day's part of the event: its times on that day and which segment it is.
struct EventDay {
  std::string start;
  std::string end;
  EventSegment segment = EventSegment::whole;
};

// `dayKey` must lie within the event, since any day that is neither first nor last counts as a
// middle one. An event from the 10th at 18:00 to the 12th at 11:00 gives 18:00-23:59, 00:00-23:59
// and 00:00-11:00.
EventDay eventDay(const CalendarEvent& event, const std::string& lastDay, const std::string& dayKey) {
  if (!(event.date < lastDay)) return {event.start, event.end, EventSegment::whole};
  if (dayKey == event.date) return {event.start, "23:59", EventSegment::first};
  if (dayKey == lastDay) return {"00:00", event.end, EventSegment::last};
  return {"00:00", "23:59", EventSegment::middle};
}

// The item and skip state of the event's occurrence on that day, made in place.
void makeEventOccurrence(Occurrence& occurrence, const CalendarEvent& event, int weekday, const std::string& dayKey) {
  const std::string& lastDay = event.lastDay();
  EventDay part = eventDay(event, lastDay, dayKey);

  ClassItem& item = occurrence.item;
  item.id = "event-" + text::lowercased(event.id);
  item.subject = event.title;
  item.day = weekday;
  item.start = std::move(part.start);
  item.end = std::move(part.end);
  item.room = event.room;
  item.type = "Event";
  item.color = event.color;
  item.customHex = event.customHex;
  item.notes = event.notes;
  item.reminderLeads = event.reminderLeads;
  // On earlier days the item's own end is 23:59, so the span carries the event's real last day and
  // end time.
  if (part.segment != EventSegment::whole) item.span = EventSpan{part.segment, lastDay, event.end};

  occurrence.eventID = event.id;
  occurrence.segment = part.segment;
  // Any other status leaves the occurrence unskipped and without a reason.
  if (event.status == "skipped") {
    occurrence.skipped = true;
    occurrence.reason = SkipReason::skipped();
  } else if (event.status == "cancelled") {
    occurrence.skipped = true;
    occurrence.reason = SkipReason::cancelled();
  }
}

}  // namespace

std::vector<Occurrence> expandOccurrences(Date date, const std::vector<ClassItem>& classes, const PlanSnapshot& plan) {
  const DateComponents day = deviceCalendar().components(date);
  const std::string dayKey = dayKeyOf(day);
  const int weekday = weekdayIndex(day.weekday);
  std::vector<Occurrence> result;
  // An upper bound: every class of this weekday and every event, though some events may fall on
  // other days.
  result.reserve(static_cast<std::size_t>(std::count_if(classes.begin(), classes.end(),
                                                        [&](const ClassItem& item) { return item.day == weekday; })) +
                 plan.events.size());

  if (isInTerm(plan.term, dayKey)) {
    const DayOffRange* dayOff = plan.rangeContaining(dayKey);
    const DayOverrides overrides(plan.overrides, dayKey);
    for (const ClassItem& item : classes) {
      if (item.day != weekday) continue;
      // The class goes in twice: as the item, which applyDay may alter, and as `base`, which stays
      // as stored. The reference is used only before the next emplace_back.
      Occurrence& occurrence =
          result.emplace_back(item, date, false, std::nullopt, false, item, std::nullopt, EventSegment::whole);
      applyDay(occurrence, dayOff, dayOff ? nullptr : overrides.overrideFor(item.id));
    }
  }

  for (const CalendarEvent& event : plan.events) {
    // Both the first and the last day are included.
    if (dayKey < event.date || event.lastDay() < dayKey) continue;
    Occurrence& occurrence = result.emplace_back();
    occurrence.date = date;
    makeEventOccurrence(occurrence, event, weekday, dayKey);
  }

  sortOccurrencesByStart(result);
  return result;
}

void sortOccurrencesByStart(std::vector<Occurrence>& occurrences) {
  // Sorts (start minute, position) pairs, then moves the occurrences into place along the
  // cycles of the permutation, so no second list of these large records is allocated.
  std::vector<std::pair<std::int64_t, std::size_t>> order;
  order.reserve(occurrences.size());
  for (const Occurrence& occurrence : occurrences)
    order.emplace_back(minutesSinceMidnight(occurrence.item.start), order.size());
  const auto byStart = [](const auto& first, const auto& second) { return first.first < second.first; };
  // Leaves before any record is moved when the list is already in order.
  if (std::is_sorted(order.begin(), order.end(), byStart)) return;
  std::stable_sort(order.begin(), order.end(), byStart);

  // After sorting, order[i].second is the old position of the record that belongs at i. Starts of
  // 600, 540 and 570 give 1, 2, 0: record 0 is held, 1 moves to slot 0, 2 to slot 1, and the held
  // one goes to slot 2.
  for (std::size_t start = 0; start < order.size(); ++start) {
    if (order[start].second == start) continue;
    Occurrence held = std::move(occurrences[start]);
    std::size_t target = start;
    while (order[target].second != start) {
      const std::size_t source = order[target].second;
      occurrences[target] = std::move(occurrences[source]);
      // Marks the slot as settled, so the outer loop does not walk the same cycle again.
      order[target].second = target;
      target = source;
    }
    occurrences[target] = std::move(held);
    order[target].second = target;
  }
}

}  // namespace quorvel
