#pragma once
// Who is free when: friends' shared weekly slots (and the student's own day in the
// same form) reduced to merged minute intervals of one weekday. Pure functions; they
// keep nothing between calls, so screens call them on every redraw. Minutes count from
// midnight (`minutesSinceMidnight`), weekdays 0 = Monday ... 6 = Sunday.
//
//   std::vector<Interval> windows = commonFreeWindows({mine, effectiveSlots(friendAccount, day)}, weekday, 45);

#include <cstdint>
#include <string>
#include <vector>

#include "model/account.h"
#include "model/slot.h"
#include "platform/foundation/date.h"

namespace quorvel {

// The minutes s <= minute < e.
struct Interval {
  std::int64_t s = 0;
  std::int64_t e = 0;

  friend bool operator==(const Interval&, const Interval&) = default;
};

struct Availability {
  bool free = true;
  std::string text;

  friend bool operator==(const Availability&, const Availability&) = default;
};

// Common free time is looked for between 08:00 and 19:00.
inline constexpr std::int64_t freeWindowStart = 480;
inline constexpr std::int64_t freeWindowEnd = 1140;
// Shorter common free time is not worth a meetup, so the screens show none.
inline constexpr std::int64_t shortestFreeWindow = 45;

// The weekday's slots as intervals, sorted by start; overlapping and touching ones merged.
std::vector<Interval> busyIntervals(const std::vector<Slot>& slots, int weekday);

// The friend's weekly slots with the date's plan applied to the date's weekday: the
// term, day-off ranges and overrides of their classes, then that day's events as slots.
// Without a plan, the schedule unchanged.
std::vector<Slot> effectiveSlots(const Account& account, Date date);

// The windows between 08:00 and 19:00 in which nobody of `schedules` is busy, at least `minimum` minutes long.
std::vector<Interval> commonFreeWindows(const std::vector<std::vector<Slot>>& schedules, int weekday,
                                        std::int64_t minimum);

// "Busy until 11:00", "Free now until 09:05", "Free for the rest of the day"; a negative
// weekday (no day to look at) reads "No classes today".
Availability availabilityNow(const std::vector<Slot>& slots, int weekday, std::int64_t minute);

// The start of the first day on or after the day of `date` with that weekday index.
Date nextDateOfWeekday(int weekday, Date date);

}  // namespace quorvel
