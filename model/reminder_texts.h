#pragma once
// The texts reminders print about their start: the clock time, the day relative to the
// moment the reminder fires, and how long until the start. Fixed English words; only
// the short date of a day further away follows the user's locale.
//
//   relativeStartText(90, start, calendar)  -> "In 1 hour 30 min, at 09:00"

#include <cstdint>
#include <string>

#include "platform/foundation/date.h"
#include "platform/time/calendar.h"

namespace quorvel {

// "HH:mm" of the date in the calendar.
std::string reminderClockText(Date date, const Calendar& calendar);

// "Tomorrow" or "Today" seen from the reference's day, else the locale's short date
// (abbreviated weekday, day number, abbreviated month: "Mon, Feb 5" in US English).
std::string reminderDayLabel(Date date, Date reference, const Calendar& calendar);

// "Starts now, at 09:00", "Tomorrow at 09:00" or "In 1 day 1 hour, at 09:00".
std::string relativeStartText(std::int64_t lead, Date start, const Calendar& calendar);

}  // namespace quorvel
