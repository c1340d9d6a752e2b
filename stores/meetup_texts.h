#pragma once
// The fixed-language date texts of meetups, in the device's time zone, and the shared
// formatters behind them (each made once, on first use):
//
//   meetupDayTimeText(start)              -> "Monday 3 Mar · 18:30"
//   meetupTimeRangeText(start, end)       -> "18:30–20:00"
//   relativeDayTimeLabel(start, now)      -> "Tomorrow · 18:30", "Friday · 18:30"

#include <string>

#include "platform/foundation/date.h"
#include "platform/time/date_format.h"

namespace quorvel {

// The meetup screens call the day, month and day-number formatters
// `meetupDateFormatter`, `monthTileFormatter` and `dayTileFormatter`.
const DateFormat& meetupDayFormatter();        // "EEEE d MMM", en_US
const DateFormat& meetupTimeFormatter();       // "HH:mm", en_US_POSIX
const DateFormat& meetupMonthFormatter();      // "MMM", en_US
const DateFormat& meetupDayNumberFormatter();  // "d", en_US_POSIX
const DateFormat& meetupWeekdayFormatter();    // "EEEE", en_US

std::string meetupDayTimeText(Date date);
std::string meetupTimeRangeText(Date start, Date end);

// "Today", "Tomorrow", the weekday for two to six days ahead, else "EEEE d MMM";
// then " · " and "HH:mm". The meetup screens call it `meetupDayTimeText(date, now)`.
std::string relativeDayTimeLabel(Date date, Date now);

}  // namespace quorvel
