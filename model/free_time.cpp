/*
 * Turns weekly slots and calendar events into busy minutes, and from those finds the windows
 * several people have free and a line saying whether someone is free now. `effectiveSlots` fits a
 * schedule to one date and returns slots in the form the other functions take. `busyIntervals` is
 * their common base: both the windows and the line rely on its intervals being sorted and apart.
 */
#include "model/free_time.h"

#include <algorithm>
#include <cstdio>

#include "model/clock_time.h"
#include "model/day_key.h"
#include "model/weekday.h"
#include "platform/time/calendar.h"

namespace quorvel {

namespace {

// "%02d:%02d" of hours and the rest, truncating towards zero: 545 -> "09:05", 1440 -> "24:00".
std::string minuteClockText(std::int64_t minute) {
  // Room for two 64-bit numbers of up to 20 characters each, the colon and the closing null.
  char text[48];
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(minute / 60),
                static_cast<long long>(minute - 60 * (minute / 60)));
  return text;
}

// The first and last day belong to the term, and a missing bound leaves that side open.
bool isOutsideTerm(const Term& term, const std::string& dayKey) {
  return (term.start && dayKey < *term.start) || (term.end && dayKey > *term.end);
}

// A class slot as it takes place that day, or none when an override drops it.
std::optional<Slot> slotOnDay(const Slot& slot, const PlanSnapshot& plan, const std::string& dayKey) {
  if (!slot.classID) return slot;
  const ClassOverride* change = plan.overrideFor(*slot.classID, dayKey);
  if (!change) return slot;
  if (change->kind == "skipped" || change->kind == "cancelled") return std::nullopt;
  // Any other kind changes just the times it gives: a new start without an end keeps the slot's
  // own end.
  Slot moved = slot;
  if (change->start) moved.start = *change->start;
  if (change->end) moved.end = *change->end;
  return moved;
}

Slot eventSlot(const CalendarEvent& event, int weekday) {
  Slot slot;
  // An event has a date, not a weekday; it gets that date's weekday so that `busyIntervals` counts
  // it.
  slot.day = weekday;
  slot.start = event.start;
  slot.end = event.end;
  slot.subject = event.title;
  slot.color = event.color;
  return slot;
}

}  // namespace

std::vector<Interval> busyIntervals(const std::vector<Slot>& slots, int weekday) {
  std::vector<Interval> intervals;
  for (const Slot& slot : slots)
    if (slot.day == weekday) intervals.push_back({minutesSinceMidnight(slot.start), minutesSinceMidnight(slot.end)});
  // The merge below looks at the last interval alone, which is enough only when they come sorted
  // by start.
  std::stable_sort(intervals.begin(), intervals.end(), [](const Interval& a, const Interval& b) { return a.s < b.s; });
  std::vector<Interval> merged;
  for (const Interval& interval : intervals) {
    // Touching intervals join as well: 540–600 and 600–660 become 540–660. The larger end is kept
    // because an interval may lie inside the one before: 540–720 followed by 600–660 stays
    // 540–720.
    if (!merged.empty() && merged.back().e >= interval.s) {
      merged.back().e = std::max(merged.back().e, interval.e);
    } else {
      merged.push_back(interval);
    }
  }
  return merged;
}

std::vector<Slot> effectiveSlots(const Account& account, Date date) {
  if (!account.plan) return account.schedule;
  const PlanSnapshot& plan = *account.plan;
  const std::string dayKey = dayFormatter().format(date);
  const int weekday = weekdayIndex(Calendar::current().weekday(date));

  std::vector<Slot> result;
  // Slots of other weekdays pass through unadapted, so the result is accurate for the weekday of
  // `date` alone.
  for (const Slot& slot : account.schedule)
    if (slot.day != weekday) result.push_back(slot);
  if (!isOutsideTerm(plan.term, dayKey) && !plan.rangeContaining(dayKey)) {
    for (const Slot& slot : account.schedule)
      if (slot.day == weekday)
        if (std::optional<Slot> taking = slotOnDay(slot, plan, dayKey)) result.push_back(std::move(*taking));
  }
  // Added whatever the term or range says, so an event still counts on a day without classes.
  for (const CalendarEvent& event : plan.events)
    if (event.date == dayKey) result.push_back(eventSlot(event, weekday));
  return result;
}

std::vector<Interval> commonFreeWindows(const std::vector<std::vector<Slot>>& schedules, int weekday,
                                        std::int64_t minimum) {
  // Pooling the slots makes a minute busy as soon as one person is busy.
  std::vector<Slot> joined;
  for (const std::vector<Slot>& schedule : schedules) joined.insert(joined.end(), schedule.begin(), schedule.end());
  const std::vector<Interval> busy = busyIntervals(joined, weekday);

  std::vector<Interval> candidates;
  if (busy.empty()) {
    candidates.push_back({freeWindowStart, freeWindowEnd});
  } else {
    // Marks where the busy time met so far ends. If the day ran from 480 to 1200, busy 540–600
    // would give 480–540 and 600–1200.
    std::int64_t cursor = freeWindowStart;
    for (const Interval& interval : busy) {
      if (cursor < interval.s) candidates.push_back({cursor, std::min(interval.s, freeWindowEnd)});
      cursor = std::max(cursor, interval.e);
    }
    if (cursor <= freeWindowEnd - 1) candidates.push_back({cursor, freeWindowEnd});
  }
  // A window of exactly `minimum` stays. Busy time that runs past `freeWindowEnd` can leave a
  // window ending before it starts; its negative length falls out here as long as `minimum` is not
  // negative.
  std::erase_if(candidates, [&](const Interval& window) { return window.e - window.s < minimum; });
  return candidates;
}

Availability availabilityNow(const std::vector<Slot>& slots, int weekday, std::int64_t minute) {
  if (weekday < 0) return {.free = true, .text = "No classes today"};
  const std::vector<Interval> busy = busyIntervals(slots, weekday);
  // The end is exclusive: with 540–600 busy, minute 600 is free. Back-to-back classes are already
  // merged, so the text names the end of the last one.
  for (const Interval& interval : busy)
    if (interval.s <= minute && minute < interval.e)
      return {.free = false, .text = "Busy until " + minuteClockText(interval.e)};
  for (const Interval& interval : busy)
    if (interval.s > minute) return {.free = true, .text = "Free now until " + minuteClockText(interval.s)};
  return {.free = true, .text = "Free for the rest of the day"};
}

Date nextDateOfWeekday(int weekday, Date date) {
  const Calendar calendar = Calendar::current();
  const Date dayStart = calendar.startOfDay(date);
  const int current = weekdayIndex(calendar.weekday(dayStart));
  // The remainder of a negative number is negative in C++, hence the added 7: from 5 to 0, -5
  // becomes 2. The result lies between 0 and 6, and 0 means the day of `date` itself.
  const int days = ((weekday - current) % 7 + 7) % 7;
  return calendar.addingDays(days, dayStart);
}

}  // namespace quorvel
