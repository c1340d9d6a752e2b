#pragma once
// The widgets' texts of a moment: its clock time, and its day and time as seen from
// another moment ("Today · 14:00", "Friday · 09:30", "Mon 24 Mar · 18:00").
//
//   hourMinuteText(meetup.startsAt)                         // "18:30"
//   relativeDayTimeText(meetup.startsAt, entry.date)        // "Tomorrow · 18:30"

#include <string>

#include "platform/foundation/date.h"

namespace quorvel {

// "%02d:%02d", 24-hour, in the current calendar.
std::string hourMinuteText(Date date);
// By the calendar days from the reference's day to the date's: "Today · ", "Tomorrow · ",
// the full weekday and " · " for 2 to 6, else the abbreviated weekday, day and month and " · "; then the time.
std::string relativeDayTimeText(Date date, Date reference);

}  // namespace quorvel
